// Library sheets: read-only sheets whose cells are a stock to copy from.
#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDlib.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/tests/RecordingView.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/base/StringTable.h"
#include "platform/gfx/RasterSurface.h"

using namespace sheetfixture;

namespace {

// A 4 x 2 library: a rectangle in cell 0, a text in cell 17, a type-10 cell
// and an infrared cell.
Bytes library(unsigned version)
{
    Header h;
    h.version = version;
    h.columns = 4;
    h.rows = 2;
    h.sheet = 0x00FF00;
    h.gridColour = 0x0000FF;
    Bytes f;
    header(f, h);
    f.u16(1);
    newClass(f, "CDrawRect");
    drawObjBase(f, version, -50, 50, 50, -50, "r");
    f.u16(0).u32(16).u32(16);
    vak(f, version, 4, 10, "");
    if (version >= 4)
        f.u32(0x0000FF);
    emptyCells(f, version, 16);
    f.u16(1);
    newClass(f, "CDrawText");
    drawObjBase(f, version, 300, 200, -300, -200, version >= 4 ? "tekst" : "tekst!");
    f.u16(4);
    if (version >= 4)
        f.u16(0x40).str("tekst").str("tekst");
    vak(f, version, 1, 26, "");
    if (version >= 4)
        f.u32(0xFF000000);
    emptyCells(f, version, 256 - 18);
    if (version >= 7)
        f.zeros(64);
    return f;
}

class CVeskDlibTest : public SheetTest {};

TEST_F(CVeskDlibTest, NewAndOldLibrariesLoadTheirCells)
{
    for (unsigned version : {7u, 3u}) {
        SCOPED_TRACE(version);
        app->m_nFileVersion = 7;  // an open set of the current version
        CVeskDlib lib;
        ASSERT_TRUE(lib.OnOpenDocument(stored(writeFile(dir, "dieren.ZVL", library(version)))));
        EXPECT_EQ(lib.m_nColumns, 4);
        EXPECT_EQ(lib.m_nRows, 2);
        EXPECT_EQ(lib.m_crSheet, 0xFFFFFFu);
        EXPECT_EQ(lib.m_crGrid, 0u);
        EXPECT_EQ(app->m_nLibraryFileVersion, static_cast<int>(version));
        EXPECT_EQ(app->m_nFileVersion, 7);
        EXPECT_FALSE(app->m_bLibrarySwitch);
        ASSERT_NE(dynamic_cast<CDrawRect*>(lib.m_objects[0].GetHead()), nullptr);
        // The text record is read in the library's own version.
        auto* text = dynamic_cast<CDrawText*>(lib.m_objects[17].GetHead());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_captionText, "tekst");
        EXPECT_EQ(lib.m_kleur[0].m_crColour, version >= 4 ? 0x0000FFu : 0xFF000000u);
        EXPECT_EQ(lib.m_vak[0].m_nType, 10);
        // Library cells are no set's places.
        EXPECT_EQ(app->m_strPlaceState[4], vesk::LoadString(IDS_IS_VRIJ));
    }
}

// A file that is no sheet is refused with the message of an open that failed,
// so that no empty library window is left; a truncated one with the archive's.
TEST_F(CVeskDlibTest, FilesThatAreNoLibraryAreRefusedAndTold)
{
    CVeskDlib lib;
    EXPECT_FALSE(lib.OnOpenDocument(stored(writeFile(dir, "geen.ZVL", Bytes{}.raw("PK\x03\x04 zip")))));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "Dit bestand bevat geen geldige blad informatie.");
    EXPECT_TRUE(app->m_bLoadSucceeded) << "told once here; nobody tells it again";
    EXPECT_FALSE(app->m_bLibrarySwitch);
    EXPECT_EQ(lib.m_nColumns, 8);

    Bytes cut = library(7);
    cut.b.resize(cut.b.size() - 100);
    CVeskDlib broken;
    EXPECT_FALSE(broken.OnOpenDocument(stored(writeFile(dir, "kapot.ZVL", cut))));
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_FALSE(app->m_bLibrarySwitch);
    for (const auto& list : broken.m_objects)
        EXPECT_TRUE(list.IsEmpty());
}

TEST_F(CVeskDlibTest, DrawsOnlyCellsWithObjects)
{
    CVeskDlib lib;
    ASSERT_TRUE(lib.OnOpenDocument(stored(writeFile(dir, "dieren.ZVL", library(7)))));
    lib.m_objects[19].AddTail(new CDrawRect(CDrawObj::Rect{}));
    lib.m_objects[20].AddTail(new CDrawRect(CDrawObj::Rect{}));  // outside the 4 x 2 grid
    vesk::gfx::RasterSurface surface{64, 48};
    vesk::gfx::RasterBackend backend{surface};
    vesk::gfx::DeviceContext dc{backend};
    dc.SetMapMode(vesk::gfx::MM_ANISOTROPIC);
    RecordingView view;
    lib.Draw(dc, view);
    EXPECT_EQ(view.filledCells(), (std::vector<int>{0, 17, 19}));
    EXPECT_EQ(view.contents, (std::vector<int>{0, 17, 19}));
    EXPECT_EQ(view.fills[0].colour, 0x0000FFu);
    EXPECT_EQ(view.fills[1].colour, 0xFFFFFFu);
    // stepX = 640 and stepY = 480: the window origin of column 1, row 1.
    EXPECT_EQ(view.fills[1].origin, (vesk::gfx::Point{-(640 + 320), 480 + 240}));
}

TEST_F(CVeskDlibTest, TheLibraryScaleOutlivesTheDocument)
{
    app->m_nLibCellWidth = 800;
    {
        CVeskDlib lib;
        EXPECT_EQ(lib.m_cellExt.cx, 800);
        lib.m_cellExt = {900, 700};
    }
    EXPECT_EQ(app->m_nLibCellWidth, 900);
    EXPECT_EQ(app->m_nLibCellHeight, 700);
}

}  // namespace
