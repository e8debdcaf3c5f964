// The concept dialog of the symbol-database library with real input: the
// library switched on through Divers -> Glarvin, "Invoegen Glarvin symbool..."
// for a cell, another database picked by the mouse in the drop-down list
// "Representatie", a concept clicked and OK. The set saved with "Opslaan" and
// read back holds in the cell a symbol of the database picked.

#include <gtest/gtest.h>

#include "editor/document/CDrawGlarvin.h"
#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kGlarvinGebruiken = 32893;
constexpr const char* kDialog = "Selecteer symbool...";

// The sample picture symbols (PCS): "lopen" is concept 107.
constexpr const char* kPictureSymbols = "Voorbeeldsymbolen";
constexpr std::int32_t kPictureSymbolsId = 102;
constexpr const char* kConcept = "lopen";
constexpr std::int32_t kConceptCode = 107;

struct ConceptDialogGroup {
    static constexpr const char* kName = "conceptdialog";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};
using ConceptDialog = UiGroup<ConceptDialogGroup>;

TEST_F(ConceptDialog, ARepresentationPickedByTheMouseIsTheDatabaseOfTheSymbol)
{
    // "Zachter": a caption and no symbol yet (a cell with one opens its drawing instead).
    constexpr int column = 2, row = 1;
    const int before = S().ObjectsIn(1, column, row);
    // The cell first: a click soon after a menu command may be lost under XTest
    // (see MenusAndDialogsTest), and the selection outlasts the menus.
    S().ClickCell(1, column, row);
    EXPECT_TRUE(S().PointerFree("a click on a cell"));

    // Divers -> Glarvin -> "Glarvin gebruiken".
    ASSERT_TRUE(P().ClickOn(All({Kind('A'), WithText("&Divers"), [](const Item& i) { return i.title.rfind("Vesk Color", 0) == 0; }}),
                            "the menu Divers"));
    ASSERT_TRUE(P().ClickOn(All({Kind('A'), Titled("&Divers"), WithText("&Glarvin")}), "Glarvin in Divers"));
    const Item use = P().ClickOn(All({Kind('A'), Titled("&Glarvin"), WithId(kGlarvinGebruiken)}), "Glarvin gebruiken");
    ASSERT_TRUE(use);
    EXPECT_FALSE(use.Has('c')) << "the library starts switched off";
    EXPECT_TRUE(S().PopupShows(false));
    EXPECT_TRUE(S().PointerFree("switching the library on"));

    MenuCommand(D(), P(), "Va&k", kInsertGlarvin);
    EXPECT_TRUE(S().PointerFree("choosing Invoegen Glarvin symbool"));
    const Item box = P().WaitFor(All({Kind('W'), Titled(kDialog), OfClass("QComboBox")}), "the list Representatie");
    ASSERT_TRUE(box);
    ASSERT_NE(box.text, kPictureSymbols) << "the dialog starts on another database";

    // The list dropped down by a click, the picture symbols clicked in it.
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), Titled(kDialog), OfClass("QComboBox")}), "the list Representatie"));
    ASSERT_TRUE(S().PopupShows(true)) << "the list Representatie opens";
    ASSERT_TRUE(P().ClickOn(All({Kind('I'), WithText(kPictureSymbols)}), "the picture symbols in the list"));
    ASSERT_TRUE(S().PopupShows(false)) << "the list closes after the pick";
    EXPECT_TRUE(S().PointerFree("a database picked in the list Representatie"));
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({Kind('W'), Titled(kDialog), OfClass("QComboBox"), WithText(kPictureSymbols)}))); }))
        << "the list shows the database picked";

    // The concept clicked in the refilled concept list, then OK.
    ASSERT_TRUE(P().ClickOn(Inside(All({Kind('W'), Titled(kDialog), OfClass("QListView")}), All({Kind('I'), WithText(kConcept)})),
                            std::string("the concept ") + kConcept));
    EXPECT_TRUE(S().PointerFree("a click on a concept"));
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), Titled(kDialog), OfClass("QPushButton"), WithText("OK")}), "the button OK"));
    ASSERT_TRUE(P().WaitGone(Titled(kDialog), "the concept dialog"));
    EXPECT_TRUE(S().PointerFree("OK in the concept dialog"));

    S().Save();
    SavedSheet saved(S().E().File(1));
    ASSERT_TRUE(saved.Opened());
    CDrawObjList& cell = saved.Cell(column, row);
    ASSERT_EQ(cell.GetCount(), before + 1) << "the symbol is added to the cell";
    const CDrawGlarvin* symbol = nullptr;
    for (CDrawObj* obj : cell)
        if (auto* g = dynamic_cast<CDrawGlarvin*>(obj)) {
            EXPECT_EQ(symbol, nullptr) << "one symbol-database object";
            symbol = g;
        }
    ASSERT_NE(symbol, nullptr) << "the cell holds a symbol-database object";
    EXPECT_EQ(symbol->m_nDatabaseId, kPictureSymbolsId) << "of the database picked in the list";
    EXPECT_EQ(symbol->m_nConceptCode, kConceptCode);
}

}  // namespace
