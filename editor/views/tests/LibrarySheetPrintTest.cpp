// A library sheet printed on one page through the hooks a library view
// forwards: the scale from the page, the sheet over whole cells, the grid,
// and the screen's extent back afterwards.
#include <memory>

#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDlib.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SheetViewHooks.h"
#include "editor/views/LibrarySheetPrint.h"
#include "editor/views/tests/SheetColours.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

using vesk::gfx::COLORREF;
using vesk::gfx::Size;

namespace {

// What the library view will be for printing: its mapping and its print
// hooks, and the cell background of its per-cell drawing.
class PrintingLibraryView : public vesk::CView, public ISheetView {
public:
    explicit PrintingLibraryView(CVeskDlib& doc) : doc_(doc), print_(doc) {}

    void OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo*) override
    {
        dc->SetMapMode(vesk::gfx::MM_ANISOTROPIC);
        dc->SetViewportExt(Size{640, 480});
        dc->SetWindowExt(doc_.m_cellExt);
    }
    vesk::BOOL OnPreparePrinting(vesk::CPrintInfo* info) override
    {
        info->SetMaxPage(1);
        info->m_bDirect = true;
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(vesk::CDC*, vesk::CPrintInfo*) override { print_.Begin(); }
    void OnPrint(vesk::CDC* dc, vesk::CPrintInfo* info) override { print_.PrintPage(*dc, info->m_rectDraw, *this); }
    void OnEndPrinting(vesk::CDC*, vesk::CPrintInfo*) override { print_.End(); }

    void FillCellBackground(vesk::gfx::DeviceContext& dc, int, std::uint32_t colour) override
    {
        dc.FillSolidRect(vesk::gfx::Rect{-320, 240, 320, -240}, colour);
    }
    void DrawCellCornerMarks(vesk::gfx::DeviceContext&, int) override {}
    void DrawCellContent(vesk::gfx::DeviceContext&, int) override {}
    void RemoveFromSelection(const vesk::CObject*) override {}

private:
    CVeskDlib& doc_;
    LibrarySheetPrint print_;
};

TEST(LibrarySheetPrint, OnePageWithTheSheetOverWholeCellsAndTheScreenExtentBack)
{
    vesk::EnsureUiApplication();
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    CVeskDlib doc;
    doc.m_nColumns = 3;
    doc.m_nRows = 2;
    doc.m_crSheet = kGrey;
    doc.m_crGrid = kBlack;
    doc.m_cellExt = {1700, 1300};  // as the screen left it
    auto block = std::make_unique<CDrawRect>(vesk::gfx::Rect{-100, 100, 100, -100});
    block->m_logbrush.lbColor = kGreen;
    block->m_bPen = false;
    doc.m_kleur[1].m_crColour = kRed;
    doc.m_objects[1].AddTail(block.release());

    PrintingLibraryView view(doc);
    vesk::CPrintInfo info;
    vesk::CPrintJob job;
    ASSERT_TRUE(view.OnPreparePrinting(&info));
    view.PrintPages(info, job);
    ASSERT_EQ(job.PageCount(), 1);
    const vesk::gfx::RasterSurface& page = job.KeptPages().front();
    // An A4 page at 150 dpi: 1240 pixels wide, so the sheet prints at scale 1
    // (its height alone would allow 2, which would cut it off at the right).
    const struct {
        int x, y;
        COLORREF want;
        const char* what;
    } probes[] = {
        {100, 100, kGrey, "an empty cell: the sheet colour"},
        {260, 30, kRed, "cell 1 in its own colour"},
        {319, 120, kGreen, "the block in the middle of cell 1"},
        {213, 100, kBlack, "grid between columns 0 and 1"},
        {639, 100, kBlack, "grid at the last whole cell"},
        {100, 240, kBlack, "grid between the rows"},
        {100, 480, kBlack, "grid at the bottom"},
        {700, 100, kWhite, "the page beside the sheet"},
        {100, 600, kWhite, "the page below the sheet"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(page.getPixel(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
    EXPECT_EQ(doc.m_cellExt, (Size{1700, 1300}));
}

}  // namespace
