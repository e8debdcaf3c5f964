/*
 * Drives a modal property sheet with two pages from a script and checks when a page is created,
 * validated, applied or reset. Each test first gives the runner a callback, then calls DoModal.
 * The callback acts as the user on the live sheet, and the expectations after DoModal look at what
 * is left behind. The pages count their own apply and reset calls, so the tests can tell a refused
 * button from one that went through.
 */
#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WinApp.h"

namespace vesk {
namespace {

constexpr UINT kPageA = 9101, kPageB = 9102;
constexpr int kWidth = 200, kName = 201;

void RegisterPages()
{
    DialogTemplate a;
    a.caption = "Vakken";
    a.cx = 150;
    a.cy = 60;
    a.controls = {{kWidth, ControlKind::Edit, "", 7, 7, 40, 14, 0}};
    AppResources().AddDialog(kPageA, a);
    DialogTemplate b;
    b.caption = "Kleuren";
    b.cx = 180;
    b.cy = 80;
    b.controls = {{kName, ControlKind::Edit, "", 7, 7, 80, 14, 0}};
    AppResources().AddDialog(kPageB, b);
}

class WidthPage : public CPropertyPage {
public:
    // Typing in the width field marks the page modified, which is what turns the sheet's Apply
    // button on.
    WidthPage() : CPropertyPage(kPageA) { MapNotify(kWidth, EN_CHANGE, [this] { SetModified(TRUE); }); }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kWidth, width);
        // Must follow DDX_Text, which has just moved the field into width: 8 passes, 17 is refused
        // with a message.
        DDV_MinMaxInt(pDX, width, 1, 16);
    }
    BOOL OnApply() override
    {
        ++applied;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { ++resets; }
    int width = 4;
    int applied = 0;
    int resets = 0;
};

class NamePage : public CPropertyPage {
public:
    NamePage() : CPropertyPage(kPageB) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kName, name); }
    BOOL OnApply() override
    {
        ++applied;
        return TRUE;
    }
    CString name = "rood";
    int applied = 0;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        RegisterPages();
        // The order gives the page indexes: widthPage is 0 and shown first, namePage is 1.
        sheet.AddPage(&widthPage);
        sheet.AddPage(&namePage);
    }
    // The pages are declared before the sheet that gets their addresses, so they are destroyed
    // after it.
    WidthPage widthPage;
    NamePage namePage;
    CPropertySheet sheet{"Blad eigenschappen"};
    DialogRunner runner;
    ScriptedMessageBoxes boxes;
};

TEST_F(PropertySheetTest, ApplyFollowsTheModifiedPagesAndOkAppliesEveryCreatedPage)
{
    runner.OnSheet([&](CPropertySheet& s) {
        EXPECT_FALSE(s.IsApplyEnabled());
        EXPECT_FALSE(namePage.IsCreated());  // pages are made when first shown
        UserTypes(widthPage, kWidth, "8");
        EXPECT_TRUE(s.IsApplyEnabled());
        EXPECT_TRUE(s.PressButton(PSBTN_APPLYNOW));
        EXPECT_EQ(widthPage.applied, 1);
        EXPECT_EQ(widthPage.width, 8);
        EXPECT_FALSE(s.IsApplyEnabled());
        // With nothing modified since the last apply, the button refuses and applied stays at 1.
        EXPECT_FALSE(s.PressButton(PSBTN_APPLYNOW));
        ASSERT_TRUE(s.SetActivePage(1));
        UserTypes(namePage, kName, "blauw");
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // One from Apply and one from OK, although the width did not change in between.
    EXPECT_EQ(widthPage.applied, 2);
    EXPECT_EQ(namePage.applied, 1);
    EXPECT_EQ(namePage.name, "blauw");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PropertySheetTest, AnInvalidPageCannotBeLeftAndCancelResets)
{
    runner.OnSheet([&](CPropertySheet& s) {
        UserTypes(widthPage, kWidth, "17");
        EXPECT_FALSE(s.SetActivePage(1));
        EXPECT_EQ(s.GetActiveIndex(), 0);
        EXPECT_EQ(boxes.lastText(), "Geef een geheel getal tussen 1 en 16.");
        EXPECT_FALSE(s.PressButton(PSBTN_OK));
        EXPECT_FALSE(s.HasEnded());
        EXPECT_TRUE(s.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(widthPage.resets, 1);
    // Validation fails before OnApply is reached, so the refused OK leaves the count at zero.
    EXPECT_EQ(widthPage.applied, 0);
    // One box for the refused page change, one for the refused OK.
    EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(PropertySheetTest, ASideListAndOwnButtonsNotifyTheSheet)
{
    std::vector<std::pair<int, int>> notes;
    sheet.MapNotify(301, LBN_DBLCLK, [&] { notes.push_back({301, LBN_DBLCLK}); });
    sheet.MapNotify(302, BN_CLICKED, [&] { notes.push_back({302, BN_CLICKED}); });
    runner.OnSheet([&](CPropertySheet& s) {
        auto* list = dynamic_cast<CListBox*>(s.AddSideControl({301, ControlKind::ListBox, "", 0, 0, 0, 0, LBS_SORT}, 120));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(s.AddButton(302, "Nieuw"), nullptr);
        list->AddString("peer");
        list->AddString("appel");
        EXPECT_EQ(list->GetText(0), "appel");
        // LBS_SORT put "appel" ahead of "peer", so row 1 is "peer" although it was added first.
        UserDoubleClicks(s, 301, 1);
        EXPECT_EQ(list->GetCurSel(), 1);
        UserClicks(s, 302);
        UserClicks(s, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{301, LBN_DBLCLK}, {302, BN_CLICKED}}));
}

}  // namespace
}  // namespace vesk
