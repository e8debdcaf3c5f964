// The sheet in memory: new sheets, naming, the cell operations with their
// bookkeeping, the drawing loop, the conversion of old database symbols and
// the cell commands behind their dialogs.
#include <gtest/gtest.h>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/NeighbourDoubles.h"
#include "editor/document/SheetPaths.h"
#include "editor/document/tests/RecordingView.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/base/StringTable.h"
#include "platform/gfx/RasterSurface.h"

using namespace sheetfixture;
using vesk::CString;
using Rect = CDrawObj::Rect;

namespace {

// Stands in for the old database symbol: only its class name matters here.
class FakeOldSymbol : public CDrawObj {
public:
    // Objects hand out the address of this one record, so the class can be recognised by pointer
    // as well as by its name.
    static const vesk::CRuntimeClass kClass;
    explicit FakeOldSymbol(std::uint32_t database) : CDrawObj(Rect{-1, 1, 1, -1}), database_(database) {}
    const vesk::CRuntimeClass* GetRuntimeClass() const override { return &kClass; }
    std::uint32_t database_;
};
const vesk::CRuntimeClass FakeOldSymbol::kClass = {"CDrawGlarvinZav", 0, nullptr, RUNTIME_CLASS(CDrawObj)};

// Converts symbols of the retired database into rectangles that keep the position.
struct FakeConverter : IOldSymbolConverter {
    // The old object comes in by const reference and stays with the caller; the new one is handed
    // over through the unique_ptr. A null result means refused, and the sheet then keeps the old
    // symbol.
    std::unique_ptr<CDrawObj> Convert(const CDrawObj& old, CVeskDoc&) override
    {
        // The cast is unchecked. It holds because FakeOldSymbol is the class here that bears the
        // name CDrawGlarvinZav, so no other type may be given that name.
        const auto& zav = static_cast<const FakeOldSymbol&>(old);
        if (zav.database_ != 0x0BE8B525)
            return nullptr;
        auto r = std::make_unique<CDrawRect>(old.m_position);
        // The text marks the converted object, so it can be told from a rectangle that was already
        // in the cell.
        r->m_text = "omgezet";
        return r;
    }
};

// Symbol objects of this build are stand-ins known by their class names.
class FakeSymbol : public CDrawObj {
public:
    static const vesk::CRuntimeClass kBliss, kGlarvin;
    // One class serves both kinds of symbol. The class record is kept as a pointer, so it must
    // outlive the object, which the two static records do.
    FakeSymbol(const vesk::CRuntimeClass* cls, const Rect& r) : CDrawObj(r), cls_(cls) {}
    const vesk::CRuntimeClass* GetRuntimeClass() const override { return cls_; }
    const vesk::CRuntimeClass* cls_;
};
const vesk::CRuntimeClass FakeSymbol::kBliss = {"CDrawBliss", 0, nullptr, RUNTIME_CLASS(CDrawObj)};
const vesk::CRuntimeClass FakeSymbol::kGlarvin = {"CDrawGlarvin", 0, nullptr, RUNTIME_CLASS(CDrawObj)};

struct FakeSymbolObjects : ISymbolObjects {
    // The number is written into the text, so the object itself shows which symbol was asked for.
    std::unique_ptr<CDrawObj> MakeBliss(const Rect& r, int number, int, int, const CString&) override
    {
        auto obj = std::make_unique<FakeSymbol>(&FakeSymbol::kBliss, r);
        obj->m_text = CString::Format("%d", number);
        return obj;
    }
    // Text and concept code are joined, so one comparison checks both: "huis" with code 1234
    // becomes "huis1234".
    std::unique_ptr<CDrawObj> MakeGlarvin(const Rect& r, int, int conceptCode, int, const CString& text) override
    {
        auto obj = std::make_unique<FakeSymbol>(&FakeSymbol::kGlarvin, r);
        obj->m_text = text + CString::Format("%d", conceptCode);
        return obj;
    }
};

// Dialog answers scripted by the test; false is Cancel.
struct ScriptedDialogs : ICellDialogs {
    // Shared by the six dialogs. Each fills in its output before returning this value, even on
    // Cancel, so a command that used the output without looking at the result would be noticed.
    bool ok = true;
    TekstResult tekst;
    CString proposed;
    std::uint32_t colour = 0x123456;
    // The start value is -1 until the Bliss colour dialog runs, which keeps "not asked" apart from
    // a real start index of 0.
    int blissIndex = 0, blissStart = -1;
    SoortVak soort;
    BlissNr bliss;
    CString picture;
    bool RunPictureDlg(const CString&, const CString&, CString& path) override
    {
        path = picture;
        return ok;
    }
    // The argument carries the question in and the answer out. The command must preset it to no
    // symbol (-1) at 100 percent, which is checked before the answer overwrites it.
    bool RunBlissNrDlg(BlissNr& inout) override
    {
        EXPECT_EQ(inout.number, -1);
        EXPECT_EQ(inout.sizePercent, 100);
        inout = bliss;
        return ok;
    }
    bool RunTekstDlg(const CString& p, std::uint32_t, TekstResult& out) override
    {
        // Keeps the text the command offers for editing, so its derivation from the cell's own
        // text can be checked afterwards.
        proposed = p;
        out = tekst;
        return ok;
    }
    bool RunColorDlg(std::uint32_t, std::uint32_t& out) override
    {
        out = colour;
        return ok;
    }
    bool RunBlissKleurDlg(int start, int& out) override
    {
        blissStart = start;
        out = blissIndex;
        return ok;
    }
    bool RunSoortVakDlg(const SoortVak&, SoortVak& out) override
    {
        out = soort;
        return ok;
    }
};

class CVeskDocTest : public SheetTest {
protected:
    // The index is cast to unsigned without a check, so callers must pass 0 or more; a value of -1
    // would turn into a huge index.
    CString placeText(int value) { return app->m_strPlaceState[static_cast<std::size_t>(value)]; }
    // The expected wording comes from the string table, so a change of the text there does not
    // break the comparisons.
    CString vrij() const { return vesk::LoadString(IDS_IS_VRIJ); }
    CString inGebruik() const { return vesk::LoadString(IDS_IN_GEBRUIK); }
};

TEST_F(CVeskDocTest, FirstSheetIsEmptyLaterSheetsLeadBackToSheetOne)
{
    CVeskDoc first, second;
    ASSERT_TRUE(first.OnNewDocument());
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(app->m_strBaseName, "nieuw");
    // Counter and base name live in the app and not in a sheet, so the order of the two
    // OnNewDocument calls decides which document becomes sheet one.
    EXPECT_EQ(app->m_nAantalBladen, 2);
    EXPECT_EQ(first.GetPathName(), "nieuw.K01");
    EXPECT_EQ(second.GetPathName(), "nieuw.K02");
    // Sheet numbers count from 0 while the file extension counts from 1: number 1 belongs to K02.
    EXPECT_EQ(second.m_blad.sheetNumber, 1);
    // A sheet has 16 x 16 cells, indexed as column + 16 * row, so 0 and 255 are the two ends of
    // the array.
    for (int cell : {0, 1, 255}) {
        EXPECT_EQ(first.m_vak[cell].m_nType, 0);
        EXPECT_EQ(first.m_vak[cell].m_nValue, 0x20);
        // The high byte is set, which no 0x00BBGGRR colour has, so this value can mean "no colour
        // of its own" without clashing with black.
        EXPECT_EQ(first.m_kleur[cell].m_crColour, 0xFF000000u);
        EXPECT_TRUE(first.m_objects[cell].IsEmpty());
    }
    EXPECT_EQ(second.m_vak[0].m_nType, ToRaw(CellType::SheetReference));
    EXPECT_EQ(second.m_vak[0].m_nValue, 1);
    EXPECT_EQ(second.m_kleur[0].m_crColour, 0xC0C0C0u);
    ASSERT_EQ(second.m_objects[0].GetCount(), 1);
    auto* link = dynamic_cast<CDrawText*>(second.m_objects[0].GetHead());
    // Stops here on a wrong type, because the lines below go through the pointer.
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_captionText, "Naar Blad 1");
    // Top is below bottom here, the same upside-down rectangle the text command makes, so code
    // that measures the height must cope with a negative difference.
    EXPECT_EQ(link->m_position, (Rect{-310, -230, 310, 230}));
    EXPECT_EQ(link->m_nTextPlace, 0x40);
    EXPECT_EQ(second.m_vak[1].m_nType, 0);
    // Defaults of the settings.
    const BladInstellingen& b = first.m_blad;
    EXPECT_EQ(b.columns, 8);
    EXPECT_EQ(b.selectionThickness, 4);
    EXPECT_EQ(b.selectionColour, 0x0000FFu);
    EXPECT_EQ(b.customColours, BladInstellingen::WhiteCustomColours());
}

// The refusal must leave the counter as it was and stay silent: no message box appears, the caller
// only gets false.
TEST_F(CVeskDocTest, NoSheetBeyondTheMaximum)
{
    app->m_nAantalBladen = SheetApp::kMaxBladen;
    CVeskDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(app->m_nAantalBladen, SheetApp::kMaxBladen);
    EXPECT_EQ(boxes.count(), 0u);
}

// The extension is the sheet number plus one, padded to two digits: 8 gives K09, 9 gives K10, and
// 119 simply grows to K120.
TEST_F(CVeskDocTest, SheetPathsAndBaseNames)
{
    CVeskDoc doc;
    const struct {
        int number;
        const char* path;
    } cases[] = {{0, "set.K01"}, {8, "set.K09"}, {9, "set.K10"}, {119, "set.K120"}};
    for (const auto& c : cases) {
        doc.m_blad.sheetNumber = c.number;
        // Read just before the call, because each SetBladPath adds one and the same document runs
        // through all four cases.
        const int counter = doc.m_blad.changeCounter;
        doc.SetBladPath("set");
        EXPECT_EQ(doc.GetPathName(), c.path);
        EXPECT_EQ(doc.m_blad.changeCounter, counter + 1);
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_EQ(StripExtension("/home/j.doe/bladen/set.K01"), "/home/j.doe/bladen/set");
    // The cut is made at the first dot after the last separator, so "set.v2.K01" becomes "set"
    // while the dot in the folder name stays. Both kinds of slash count as separators.
    EXPECT_EQ(StripExtension("C:\\Mijn.Bladen\\set.v2.K01"), "C:\\Mijn.Bladen\\set");
    EXPECT_EQ(StripExtension("/home/j.doe/set"), "/home/j.doe/set");
}

// A 3 x 2 grid with one display row on top: only row 0's first three cells hold cells.
TEST_F(CVeskDocTest, ClearUnusedEmptiesEverythingOutsideTheGrid)
{
    CVeskDoc doc;
    doc.m_blad.columns = 3;
    doc.m_blad.rows = 2;
    doc.m_blad.displayRows = 1;
    doc.m_blad.displayOnTop = 1;
    RecordingView view;
    doc.AddSheetView(&view);
    // Cell 2 is the last one inside the grid. Cell 3 lies one column too far, and cell 16 is the
    // start of row 1, which no longer exists because the display takes one of the two rows.
    for (int cell : {2, 3, 16}) {
        auto* obj = new CDrawRect(Rect{-10, 10, 10, -10});
        doc.m_objects[cell].AddTail(obj);
        // The selection holds plain pointers. Whoever deletes an object must first take it out of
        // the views, or they are left pointing at freed memory.
        view.selection.push_back(obj);
        doc.m_kleur[cell].m_crColour = 0x00FF00;
        // This type marks the place table entry of its value as in use. Passing the cell number as
        // value gives each cell an entry of its own, so freeing one cannot hide a mistake with
        // another.
        doc.SetVakSpecial(cell, ToRaw(CellType::LearnedCode), cell, "x");
    }
    // Starts at 0 because the objects deleted here are rectangles; removing them may not drive the
    // picture count to -1.
    app->m_nPictureCount = 0;
    doc.ClearUnusedVakken();
    EXPECT_EQ(doc.m_objects[2].GetCount(), 1);
    EXPECT_EQ(doc.m_vak[2].m_nType, ToRaw(CellType::LearnedCode));
    EXPECT_EQ(doc.m_kleur[2].m_crColour, 0x00FF00u);
    for (int cell : {3, 16}) {
        EXPECT_TRUE(doc.m_objects[cell].IsEmpty());
        EXPECT_EQ(doc.m_vak[cell].m_nType, 0);
        EXPECT_EQ(doc.m_vak[cell].m_nValue, 0x20);
        EXPECT_TRUE(doc.m_vak[cell].m_strText.IsEmpty());
        EXPECT_EQ(doc.m_kleur[cell].m_crColour, 0xFF000000u);
        EXPECT_EQ(placeText(cell), vrij());
    }
    EXPECT_EQ(placeText(2), inGebruik());
    // The deleted objects are gone from the view's selection; the kept one stays.
    EXPECT_EQ(view.selection.size(), 1u);
    EXPECT_EQ(app->m_nPictureCount, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CVeskDocTest, TypeTenBookkeepingFollowsTypeAndValue)
{
    CVeskDoc doc;
    struct Step {
        std::int32_t type, value;
        int freed, used;  // -1: none
    };
    // The steps build on each other in cell 0, so their order matters: each one must first undo
    // the mark left by the step before it.
    const Step steps[] = {
        {10, 5, -1, 5},   // marks 5
        {10, 6, 5, 6},    // a new value frees the old one
        {3, 6, 6, -1},    // another type frees it
        {10, 200, -1, -1},  // outside the table: nothing marked, nothing written out of range
        {10, -1, -1, -1},
    };
    for (const Step& s : steps) {
        doc.SetVakSpecial(0, s.type, s.value, "");
        if (s.freed >= 0) {
            EXPECT_EQ(placeText(s.freed), vrij());
        }
        if (s.used >= 0) {
            EXPECT_EQ(placeText(s.used), inGebruik());
        }
    }
    // Nothing may stay marked at the end: 5 was freed by the second step, 6 by the third, and the
    // values 200 and -1 lie outside the table and never marked anything.
    for (int v = 0; v < SheetApp::kPlaceCount; ++v)
        EXPECT_EQ(placeText(v), vrij()) << v;
}

TEST_F(CVeskDocTest, DrawVisitsTheUsedCellsBelowTheDisplay)
{
    vesk::gfx::RasterSurface surface{64, 48};
    vesk::gfx::RasterBackend backend{surface};
    vesk::gfx::DeviceContext dc{backend};
    dc.SetMapMode(vesk::gfx::MM_ANISOTROPIC);
    CVeskDoc doc;
    doc.m_blad.columns = 3;
    doc.m_blad.rows = 2;
    doc.m_blad.displayRows = 1;
    doc.m_blad.displayOnTop = 1;
    // The one cell with a colour of its own; the others must fall back to the sheet colour when
    // they are filled.
    doc.m_kleur[1].m_crColour = 0x00FF00;
    app->m_bCornerMarks = true;
    app->m_bCellInfo = true;
    RecordingView view;
    doc.Draw(dc, view);
    EXPECT_EQ(view.filledCells(), (std::vector<int>{0, 1, 2}));
    // stepX = (640 / 3) * 3 = 639, stepY = 480; the drawn row is row 1.
    EXPECT_EQ(view.fills[0].origin, (vesk::gfx::Point{-319, 720}));
    // The origin is the cell's centre with the sign turned. Horizontally that is 2 * 639 + 639 / 2
    // = 1597, vertically one row of 480 for the display plus half a cell of 240, which makes 720.
    EXPECT_EQ(view.fills[2].origin, (vesk::gfx::Point{-(2 * 639 + 319), 720}));
    EXPECT_EQ(view.fills[1].colour, 0x00FF00u);
    EXPECT_EQ(view.fills[0].colour, doc.m_blad.sheetColour);
    EXPECT_EQ(view.cornerMarks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(view.contents, (std::vector<int>{0, 1, 2}));
    // The loop moves the origin for each cell, so it has to be put back at the end or later
    // drawing in this context would be shifted.
    EXPECT_EQ(dc.GetWindowOrg(), (vesk::gfx::Point{0, 0}));
    EXPECT_EQ(dc.GetWindowExt(), (vesk::gfx::Size{1280, 960}));

    // Rendering for the device leaves out the cell information; without a
    // display the cells of both rows are drawn.
    app->m_nTransferState = 3;
    doc.m_blad.displayRows = 0;
    RecordingView device;
    doc.Draw(dc, device);
    // The order shows columns as the outer loop and rows as the inner one: 0 and 16 are the two
    // cells of column 0, then column 1 follows.
    EXPECT_EQ(device.filledCells(), (std::vector<int>{0, 16, 1, 17, 2, 18}));
    EXPECT_TRUE(device.contents.empty());
}

TEST_F(CVeskDocTest, SwapVakExchangesCellsKeepingObjectOrder)
{
    CVeskDoc source, target;
    app->m_pDragSource = &source;
    auto* a = new CDrawRect(Rect{});
    auto* b = new CDrawRect(Rect{});
    source.m_objects[1].AddTail(a);
    source.m_objects[1].AddTail(b);
    source.SetVakSpecial(1, 7, 0x41, "A");
    source.m_kleur[1].m_crColour = 0x111111;
    auto* c = new CDrawRect(Rect{});
    target.m_objects[18].AddTail(c);
    // The arguments are column and row of the origin, then of the destination: cell 1 of the drag
    // source goes to cell 2 + 16 * 1 = 18 of the sheet the call is made on.
    target.SwapVak(1, 0, 2, 1);
    // Two objects and not three: the lists are exchanged, so the rectangle that was here has gone
    // to the source and is not mixed with the new ones.
    ASSERT_EQ(target.m_objects[18].GetCount(), 2);
    EXPECT_EQ(target.m_objects[18].GetHead(), a);
    EXPECT_EQ(target.m_objects[18].GetTail(), b);
    EXPECT_EQ(a->m_pDocument, &target);  // moved objects redraw through their new sheet
    EXPECT_EQ(c->m_pDocument, &source);
    EXPECT_EQ(source.m_objects[1].GetHead(), c);
    EXPECT_EQ(target.m_vak[18].m_strText, "A");
    EXPECT_EQ(target.m_kleur[18].m_crColour, 0x111111u);
    // The swap works both ways, so the source takes over the empty type of the destination cell.
    EXPECT_EQ(source.m_vak[1].m_nType, 0);

    // Within one sheet, and without a drag source nothing happens.
    app->m_pDragSource = &target;
    // Source and destination are now the same document, so both cells come from one set of arrays:
    // the two objects move from cell 18 to cell 0.
    target.SwapVak(2, 1, 0, 0);
    EXPECT_EQ(target.m_objects[0].GetCount(), 2);
    app->m_pDragSource = nullptr;
    // Had this swap gone through, cell 0 would now hold the empty contents of cell 18; the count
    // of 2 shows that it was refused.
    target.SwapVak(0, 0, 2, 1);
    EXPECT_EQ(target.m_objects[0].GetCount(), 2);
}

TEST_F(CVeskDocTest, OldDatabaseSymbolsAreConvertedAndReportedOnce)
{
    FakeConverter converter;
    app->m_pOldSymbols = &converter;
    CVeskDoc doc;
    // The old symbol goes in first and the plain rectangle second, so the order after the
    // conversion reveals where the new object is put.
    doc.m_objects[5].AddTail(new FakeOldSymbol(0x0BE8B525));
    doc.m_objects[5].AddTail(new CDrawRect(Rect{}));
    doc.m_objects[6].AddTail(new FakeOldSymbol(0x12345678));  // another database stays
    doc.ConvertGlarvinZav(true);
    ASSERT_EQ(doc.m_objects[5].GetCount(), 2);
    // The converted object is at the tail although the old one was at the head: it is appended,
    // and so ends up drawn on top of the rectangle.
    EXPECT_EQ(doc.m_objects[5].GetTail()->m_text, "omgezet");
    EXPECT_EQ(doc.m_objects[6].GetCount(), 1);
    // One symbol was converted and one refused; the refused one adds nothing to the count.
    EXPECT_EQ(app->m_nSymbolCount, 1);
    EXPECT_TRUE(app->m_bConversionReported);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), vesk::LoadString(IDS_GLARVINZAV_OMGEZET));

    // Reported once; while the flag is set each drawing marks the sheet changed.
    CVeskDoc later;
    later.m_objects[0].AddTail(new FakeOldSymbol(0x0BE8B525));
    later.ConvertGlarvinZav(false);
    // The flag belongs to the app, so a second sheet adds no message after the first one has
    // reported.
    EXPECT_EQ(boxes.count(), 1u);
    app->m_bConversionReported = false;
    CVeskDoc third;
    third.m_objects[0].AddTail(new FakeOldSymbol(0x0BE8B525));
    third.ConvertGlarvinZav(false);
    // The argument chooses the wording: true gave the other message above, false gives this one.
    EXPECT_EQ(boxes.lastText(), vesk::LoadString(IDS_GLARVINZAV_TOON_ALLES));
}

TEST_F(CVeskDocTest, SettingsPagesCopyTheirOwnFields)
{
    CVeskDoc doc;
    doc.m_kleur[3].m_crColour = 0x0000FF;
    // One page object carries values for all the fields, so each call below shows which of them
    // its page number takes over and which it leaves alone.
    BladInstellingen page;
    page.columns = 5;
    page.rows = 4;
    page.displayRows = 1;
    page.sheetColour = 0x00FF00;
    page.selectionKind = 1;
    page.selectionPlace = {0, 0, 1, 0};
    doc.SetBladInstellingen(0, page);
    EXPECT_EQ(doc.m_blad.columns, 5);
    // Page 0 takes the grid and leaves the colour white, even though the page object already holds
    // green.
    EXPECT_EQ(doc.m_blad.sheetColour, 0xFFFFFFu);
    doc.SetBladInstellingen(1, page, true);
    EXPECT_EQ(doc.m_blad.sheetColour, 0x00FF00u);
    // The extra argument true also clears the colours of single cells, so that the new sheet
    // colour shows everywhere.
    EXPECT_EQ(doc.m_kleur[3].m_crColour, 0xFF000000u);
    EXPECT_EQ(doc.m_blad.selectionKind, 0);
    doc.SetBladInstellingen(2, page);
    EXPECT_EQ(doc.m_blad.selectionKind, 1);
    EXPECT_EQ(doc.m_blad.selectionPlace, (std::array<std::int32_t, 4>{0, 0, 1, 0}));
    // Three calls, three changes: each page counts once, however many fields it copies.
    EXPECT_EQ(doc.m_blad.changeCounter, 3);
}

TEST_F(CVeskDocTest, CellCommandsAndTheirDialogs)
{
    ScriptedDialogs dialogs;
    app->m_pDialogs = &dialogs;
    CVeskDoc doc;
    doc.m_nCurCol = 2;
    doc.m_nCurRow = 1;
    // Cell commands need a selected cell, which is state 1; the column and row above say which
    // one.
    doc.m_nSelectionState = 1;
    const int cell = 18;

    EXPECT_FALSE(doc.CanResetKleurVak());
    doc.OnKleurVak();
    EXPECT_EQ(doc.m_kleur[cell].m_crColour, 0x123456u);
    EXPECT_EQ(app->m_nLastCellCommand, 6);
    EXPECT_TRUE(doc.CanResetKleurVak());
    doc.OnResetKleurVak();
    EXPECT_EQ(doc.m_kleur[cell].m_crColour, 0xFF000000u);

    doc.m_kleur[cell].m_crColour = 0xFFBF39;  // Bliss blue
    dialogs.blissIndex = 2;
    doc.OnKleurBlissVak();
    // The dialog opens on the entry that matches the cell's present colour. Bliss blue is entry 1,
    // and choosing entry 2 then stores 0x00F279.
    EXPECT_EQ(dialogs.blissStart, 1);
    EXPECT_EQ(doc.m_kleur[cell].m_crColour, 0x00F279u);
    dialogs.blissIndex = 5;  // none of them: the colour stays
    doc.OnKleurBlissVak();
    EXPECT_EQ(doc.m_kleur[cell].m_crColour, 0x00F279u);

    dialogs.tekst.text = "hallo";
    dialogs.tekst.bottom = true;
    doc.OnInsertTekst();
    ASSERT_EQ(doc.m_objects[cell].GetCount(), 1);
    // The choice "bottom" is stored in the app as place 0x40, so it outlives the command and is
    // not only a property of the new text.
    EXPECT_EQ(app->m_nTextPlace, 0x40);
    EXPECT_EQ(static_cast<CDrawText*>(doc.m_objects[cell].GetHead())->m_captionText, "hallo");
    // A cell that holds a text opens the drawing window instead.
    doc.OnInsertTekst();
    EXPECT_EQ(doc.m_objects[cell].GetCount(), 1);
    ASSERT_NE(app->m_pDrawingDoc, nullptr);
    // The same address, not a copy: the drawing window edits the list inside the sheet, so the
    // sheet must outlive that link or break it.
    EXPECT_EQ(app->m_pDrawingDoc->List(), &doc.m_objects[cell]);
    EXPECT_EQ(app->m_pDrawingOwner, &doc);
}

TEST_F(CVeskDocTest, CellTypeChangesAndWordFormText)
{
    ScriptedDialogs dialogs;
    app->m_pDialogs = &dialogs;
    // With this setting on, choosing the cell type goes straight on to the text dialog, which is
    // why OnSoortVak below also asks for a text.
    app->m_bWordFormText = true;
    CVeskDoc doc;
    doc.m_nSelectionState = 1;
    // Marks place 3 first, so that the change to type 27 has something to free.
    doc.SetVakSpecial(0, 10, 3, "");
    doc.m_objects[0].AddTail(doc.MakeText("oud", 0x80).release());

    // Cancel in the word-form text dialog keeps the old text object.
    dialogs.soort = {27, 0, CString("W!lopen (ww) ") + TextSeparator + "rest"};
    dialogs.tekst.text = "lopen";
    dialogs.ok = true;
    // Only the text dialog is cancelled. The cell type dialog keeps its inherited answer, so the
    // command gets past its first step and stops at the second.
    struct CancelText : ScriptedDialogs {
        bool RunTekstDlg(const CString& p, std::uint32_t, TekstResult&) override
        {
            proposed = p;
            return false;
        }
    } cancelText;
    cancelText.soort = dialogs.soort;
    app->m_pDialogs = &cancelText;
    doc.OnSoortVak();
    // The type has changed although the text was cancelled: the two steps are not undone together,
    // and only the text object stays as it was.
    EXPECT_EQ(doc.m_vak[0].m_nType, 27);
    EXPECT_EQ(placeText(3), vrij());
    // The proposal is the part before the separator, without the leading "W!" and the trailing
    // space: "W!lopen (ww) " becomes "lopen (ww)".
    EXPECT_EQ(cancelText.proposed, "lopen (ww)");
    ASSERT_EQ(doc.m_objects[0].GetCount(), 1);
    EXPECT_EQ(static_cast<CDrawText*>(doc.m_objects[0].GetHead())->m_captionText, "oud");

    // OK replaces it.
    app->m_pDialogs = &dialogs;
    doc.EditVakTekst();
    ASSERT_EQ(doc.m_objects[0].GetCount(), 1);
    EXPECT_EQ(static_cast<CDrawText*>(doc.m_objects[0].GetHead())->m_captionText, "lopen");
    EXPECT_EQ(app->m_nLastCellCommand, 5);
}

// Inserting adds to the count of the kind inserted and to no other.
TEST_F(CVeskDocTest, InsertingSymbolsCountsOnlyTheirOwnKind)
{
    ScriptedDialogs dialogs;
    FakeSymbolObjects symbols;
    FakeGlarvinHolder glarvin;
    app->m_pDialogs = &dialogs;
    app->m_pSymbols = &symbols;
    app->m_pGlarvin = &glarvin;
    // Both counts start at 2 rather than 0, so a wrong addition and a wrong subtraction both show.
    app->m_nSymbolCount = 2;
    app->m_nPictureCount = 2;
    CVeskDoc doc;
    doc.m_nSelectionState = 1;

    dialogs.ok = false;
    doc.OnInsertBliss();
    // Cancel is answered with this message and leaves the cell alone.
    EXPECT_EQ(boxes.lastText(), "Er is geen symbool geselecteerd !");
    dialogs.ok = true;
    dialogs.bliss.number = -1;  // OK without a symbol adds and counts nothing
    doc.OnInsertBliss();
    EXPECT_TRUE(doc.m_objects[0].IsEmpty());
    EXPECT_EQ(app->m_nBlissCount, 0);
    dialogs.bliss.number = 42;
    doc.OnInsertBliss();
    ASSERT_EQ(doc.m_objects[0].GetCount(), 1);
    EXPECT_EQ(doc.m_objects[0].GetHead()->m_position, (Rect{-310, -230, 310, 230}));
    EXPECT_EQ(app->m_nBlissCount, 1);
    EXPECT_EQ(app->m_nHighestBliss, 42);
    EXPECT_EQ(app->m_nLastCellCommand, 1);

    doc.OnInsertGlarvin();
    ASSERT_EQ(doc.m_objects[0].GetCount(), 2);
    // The new object is added at the tail, behind the Bliss symbol; text and code show that the
    // chosen symbol reached MakeGlarvin.
    EXPECT_EQ(doc.m_objects[0].GetTail()->m_text, "huis1234");
    // Top is above bottom here, while the Bliss symbol above got the reverse. The two kinds keep
    // their own orientation.
    EXPECT_EQ(doc.m_objects[0].GetTail()->m_position, (Rect{-310, 230, 310, -230}));
    EXPECT_EQ(app->m_nSymbolCount, 3);
    EXPECT_EQ(app->m_nBlissCount, 1);
    EXPECT_EQ(app->m_nPictureCount, 2);
    // A cell that holds the kind opens the drawing window instead.
    doc.OnInsertGlarvin();
    // Still one selection: the second call found a symbol of this kind in the cell and did not ask
    // again.
    EXPECT_EQ(glarvin.selects, 1);
    EXPECT_EQ(app->m_pDrawingOwner, &doc);

    glarvin.choose = false;
    // Moves to an empty cell. In cell 0 the command would open the drawing window and never reach
    // the refused choice.
    doc.m_nCurCol = 1;
    const std::size_t before = boxes.count();
    doc.OnInsertGlarvin();
    EXPECT_EQ(boxes.count(), before + 1);
    EXPECT_TRUE(doc.m_objects[1].IsEmpty());

    // Deleting never takes a count below 0.
    app->m_nBlissCount = 0;
    doc.m_nCurCol = 0;
    // The head is the Bliss symbol, which was inserted first, so this deletion is one that lowers
    // the Bliss count.
    doc.DeleteObject(0, doc.m_objects[0].GetHead());
    EXPECT_EQ(app->m_nBlissCount, 0);
}

TEST_F(CVeskDocTest, InsertingAPicture)
{
    ScriptedDialogs dialogs;
    app->m_pDialogs = &dialogs;
    std::vector<std::string> written;
    // The callback writes into a local vector by reference, so it may only be called while this
    // test runs.
    app->m_writeProfile = [&](const char* section, const char* entry, const char* value) {
        written.push_back(std::string(section) + "/" + entry + "=" + value);
    };
    // A 1 x 1 bitmap, 24 bits per pixel.
    Bytes bmp;
    // The file header takes 14 bytes and the info header 40, so the pixels start at 54; one row of
    // 4 bytes brings the file to 58.
    bmp.raw("BM").u32(58).u32(0).u32(54);
    bmp.u32(40).u32(1).u32(1).u16(1).u16(24).u32(0).u32(4).u32(2835).u32(2835).u32(0).u32(0);
    // Pixels are stored as blue, green, red, so this one is red. The fourth byte pads the row to a
    // multiple of four.
    bmp.u8(0).u8(0).u8(255).u8(0);
    const auto good = writeFile(dir, "rood.bmp", bmp);
    const auto bad = writeFile(dir, "kapot.bmp", Bytes{}.raw("geen plaatje"));
    CVeskDoc doc;
    doc.m_nSelectionState = 1;

    dialogs.picture = stored(bad);
    doc.OnInsertFiguur();
    EXPECT_TRUE(doc.m_objects[0].IsEmpty());
    EXPECT_EQ(boxes.lastText(), vesk::FormatString(vesk::LoadString(IDS_AFBEELDING_NIET_GELADEN), stored(bad)));

    dialogs.picture = stored(good);
    doc.OnInsertFiguur();
    ASSERT_EQ(doc.m_objects[0].GetCount(), 1);
    auto* picture = dynamic_cast<CDrawFiguur*>(doc.m_objects[0].GetHead());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_secondText, "rood.bmp");
    EXPECT_EQ(picture->m_position, (Rect{-310, 230, 310, -230}));
    // The failed picture before it was not counted.
    EXPECT_EQ(app->m_nPictureCount, 1);
    EXPECT_EQ(doc.m_strLastPictureName, "rood.bmp");
    // The folder is remembered with its closing slash and without the file name, ready for a name
    // to be put behind it.
    EXPECT_EQ(written.back(), "picture/path=" + (dir.string() + "/"));
    EXPECT_EQ(app->m_nLastCellCommand, 2);
}

TEST_F(CVeskDocTest, TextSettingsReachEveryTextBearingObject)
{
    CVeskDoc doc;
    doc.m_objects[3].AddTail(doc.MakeText("a", 0x80).release());
    auto* shape = new CDrawRect(Rect{});
    doc.m_objects[3].AddTail(shape);
    app->m_lfFont.lfFaceName = "Liberation Sans";
    app->m_crFontColour = 0x0000FF;
    app->m_nTextPlace = 0x40;
    // Pushes the app's font, colour and place into existing objects; setting the app fields alone
    // changes nothing that is already on the sheet.
    doc.ApplyTekstInstellingen();
    auto* text = static_cast<CDrawText*>(doc.m_objects[3].GetHead());
    EXPECT_EQ(text->m_logfont.lfFaceName, "Liberation Sans");
    EXPECT_EQ(text->m_textColor, 0x0000FFu);
    EXPECT_EQ(text->m_nTextPlace, 0x40);
    EXPECT_NE(shape->m_textColor, 0x0000FFu);  // shapes carry no caption
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CVeskDocTest, ACorrectedGridIsLogged)
{
    std::vector<CString> log;
    app->m_log = [&](const CString& line) { log.push_back(line); };
    CVeskDoc doc;
    BladInstellingen page;
    page.columns = 3;
    page.rows = 2;
    page.displayRows = 1;
    doc.SetBladInstellingen(0, page);
    EXPECT_TRUE(log.empty());
    page.columns = 0;
    page.rows = 40;
    page.displayRows = 40;
    doc.SetBladInstellingen(0, page);
    EXPECT_EQ(doc.m_blad.columns, 1);
    EXPECT_EQ(doc.m_blad.rows, 16);
    // The display may take at most one row less than the corrected 16, so one row of cells is
    // left.
    EXPECT_EQ(doc.m_blad.displayRows, 15);
    // Three values were corrected in one call, yet one line is logged.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(CVeskDocTest, CommandEnablingRules)
{
    CVeskDoc doc;
    struct Case {
        unsigned id;
        // The three columns are three situations: no cell selected, a cell selected, and a cell
        // selected with both symbol libraries in use.
        bool none, selected, selectedWithLibraries;
    };
    const Case cases[] = {
        {32805, false, true, true},  {32814, true, true, true},   {32820, false, false, true},
        {32821, false, false, true}, {32896, false, false, true}, {32894, false, false, true},
        {32954, false, true, true},  {32920, false, true, true},  {32919, false, true, true},
        {32942, false, true, true},  {32938, false, false, false}, {57603, true, true, true},
        {12345, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Document and app carry their state over from the previous case, so selection and library
        // flags are set again for each command.
        doc.m_nSelectionState = 0;
        app->m_bBlissInUse = app->m_bGlarvinInUse = false;
        EXPECT_EQ(doc.IsCommandEnabled(c.id), c.none);
        doc.m_nSelectionState = 1;
        EXPECT_EQ(doc.IsCommandEnabled(c.id), c.selected);
        app->m_bBlissInUse = app->m_bGlarvinInUse = true;
        EXPECT_EQ(doc.IsCommandEnabled(c.id), c.selectedWithLibraries);
    }
    // The cell open in the drawing window (state 2) takes no cell commands.
    doc.m_nSelectionState = 2;
    EXPECT_FALSE(doc.IsCommandEnabled(32805));
    doc.m_nSelectionState = 1;
    doc.m_kleur[0].m_crColour = 0x00FF00;
    // The same command was refused for a selected cell in the table above; what enables it now is
    // the cell's own colour.
    EXPECT_TRUE(doc.IsCommandEnabled(32938));
    app->m_nTransferState = 4;
    EXPECT_FALSE(doc.IsCommandEnabled(32797));
    app->m_nAantalBladen = 120;
    EXPECT_FALSE(doc.IsCommandEnabled(57600));
}

}  // namespace
