/*
 * Checks how dialogs are laid out, filled, read back, notified and closed by running real ones
 * against a small test template. A modal test first hands its script to a DialogRunner and then
 * calls DoModal; the script plays the user on the open dialog and ends it, and the assertions
 * after DoModal look at the result and the members. Modeless tests call Create and act on the
 * dialog directly. The fixture registers the template before each of its tests, since a TestDlg
 * refers to it only by id.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "platform/base/Helpers.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"

namespace vesk {
namespace {

constexpr UINT kDialogId = 9001;
// The three radio ids are consecutive because GetCheckedRadioButton is given the group as a range
// from kRadioA to kRadioC.
enum : int { kNumber = 100, kList = 101, kCombo = 102, kCheck = 103, kRadioA = 104, kRadioB = 105, kRadioC = 106, kName = 107, kOther = 108 };

void RegisterTestDialog()
{
    DialogTemplate t;
    t.caption = "Proef";
    t.cx = 200;
    t.cy = 120;
    // Positions and sizes are in dialog units, not pixels. WS_GROUP on kRadioA starts the radio
    // group and WS_GROUP on kName ends it, so A, B and C exclude one another and count as 0, 1 and
    // 2. CBS_SORT is given to the combo alone; the list box keeps the order in which items are
    // added.
    t.controls = {
        {kNumber, ControlKind::Edit, "", 7, 7, 50, 14, WS_TABSTOP},
        {kList, ControlKind::ListBox, "", 7, 25, 60, 40, WS_TABSTOP},
        {kCombo, ControlKind::ComboBox, "", 80, 25, 60, 60, CBS_DROPDOWNLIST | CBS_SORT},
        {kCheck, ControlKind::AutoCheckBox, "&Aan", 80, 45, 60, 10, 0},
        {kRadioA, ControlKind::AutoRadioButton, "A", 7, 70, 30, 10, WS_GROUP},
        {kRadioB, ControlKind::AutoRadioButton, "B", 40, 70, 30, 10, 0},
        {kRadioC, ControlKind::AutoRadioButton, "C", 73, 70, 30, 10, 0},
        {kName, ControlKind::Edit, "", 7, 85, 100, 14, WS_GROUP},
        {kOther, ControlKind::Static, "x", 120, 85, 30, 8, 0},
        {IDOK, ControlKind::DefPushButton, "OK", 143, 100, 50, 14, 0},
        {IDCANCEL, ControlKind::PushButton, "Annuleren", 90, 100, 50, 14, 0},
    };
    AppResources().AddDialog(kDialogId, t);
}

class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(kDialogId) {}
    // The items go in before the base call so that they exist when the members are written to the
    // controls: "Twee" and "banaan" are selected by text, which can only find an item already
    // there.
    BOOL OnInitDialog() override
    {
        CListBox* list = GetListBox(kList);
        for (const char* s : {"Een", "Twee", "Drie"})
            list->AddString(s);
        CComboBox* combo = GetComboBox(kCombo);
        for (const char* s : {"peer", "Appel", "banaan"})
            combo->AddString(s);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kNumber, number);
        // The range check comes directly after the exchange of the same field, so that a refusal
        // applies to kNumber and puts the focus there. Both 1 and 254 are accepted.
        DDV_MinMaxInt(pDX, number, 1, 254);
        DDX_LBIndex(pDX, kList, listIndex);
        // List index and list text share one control, so order matters on writing: the index
        // starts at -1, which selects nothing, and the text "Twee" exchanged after it leaves item
        // 1 selected. On reading, both describe the same item.
        DDX_LBString(pDX, kList, listText);
        DDX_CBString(pDX, kCombo, comboText);
        DDX_Check(pDX, kCheck, check);
        DDX_Radio(pDX, kRadioA, radio);
        DDX_Text(pDX, kName, name);
    }
    int number = 5;
    CString listText = "Twee";
    int listIndex = -1;
    CString comboText = "banaan";
    int check = 1;
    int radio = 2;
    CString name = CString::FromUtf8("Zoë");
};

// The application object has to exist before any widget is made, hence its place ahead of
// everything else in SetUp.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        RegisterTestDialog();
    }
};

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    TestDlg dlg;
    DialogRunner runner;
    runner.OnDialog(kDialogId, [](CDialog& d) {
        const DialogBaseUnits u = d.BaseUnits();
        ASSERT_GT(u.avgCharWidth, 0);
        ASSERT_GT(u.charHeight, 0);
        // The template sets no font, so its units have to equal those of MS Sans Serif at 8
        // points.
        EXPECT_EQ(u.avgCharWidth, BaseUnitsOfFont("MS Sans Serif", 8).avgCharWidth);
        QWidget* name = d.GetDlgItem(kName)->GetWidget();
        // Horizontal units are quarters of the average character width and vertical ones eighths
        // of the character height, so x and width use one base unit and y and height the other.
        EXPECT_EQ(name->x(), MulDiv(7, u.avgCharWidth, 4));
        EXPECT_EQ(name->y(), MulDiv(85, u.charHeight, 8));
        EXPECT_EQ(name->width(), MulDiv(100, u.avgCharWidth, 4));
        EXPECT_EQ(name->height(), MulDiv(14, u.charHeight, 8));
        EXPECT_EQ(d.GetWidget()->width(), MulDiv(200, u.avgCharWidth, 4));
        EXPECT_EQ(d.GetWidget()->height(), MulDiv(120, u.charHeight, 8));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(runner.problems().empty());
}

// A dialog laid out narrower than its title is widened until its frame has
// room for the title whole, in the bold title font, beside the icon and the
// close box, with its controls moved to keep the middle; its height stays. A
// short title keeps the template's width (above).
TEST_F(DialogTest, ANarrowDialogIsWidenedForItsTitle)
{
    constexpr UINT kNarrowId = 9002;
    DialogTemplate t;
    t.caption = "Communicatiepoort instellen";
    t.cx = 60;
    t.cy = 40;
    // The button spans 5 to 55 in a template 60 wide, so its middle is at 30, exactly half. That
    // makes the centring check below possible.
    t.controls = {{IDOK, ControlKind::DefPushButton, "OK", 5, 20, 50, 14, 0}};
    AppResources().AddDialog(kNarrowId, t);
    CDialog dlg(kNarrowId);
    DialogRunner runner;
    runner.OnDialog(kNarrowId, [](CDialog& d) {
        QWidget* w = d.GetWidget();
        QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        title.setBold(true);
        const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
        // Two title bar heights are the least room allowed for the icon and the close box, each
        // taken as about as wide as the bar is high.
        EXPECT_GE(w->width(), QFontMetrics(title).horizontalAdvance("Communicatiepoort instellen") + 2 * bar);
        EXPECT_EQ(w->height(), MulDiv(40, d.BaseUnits().charHeight, 8));
        EXPECT_EQ(w->minimumWidth(), w->maximumWidth()) << "the dialog keeps its size";
        // The button, in the middle of the template, stays in the middle.
        const QWidget* ok = d.GetDlgItem(IDOK)->GetWidget();
        // One pixel of slack covers the rounding of the position and of the two halvings.
        EXPECT_NEAR(ok->x() + ok->width() / 2, w->width() / 2, 1);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.problems().empty());
}

// Needs no fixture, as it is plain arithmetic on given base units. With a width of 6, 7 units give
// 7 * 6 / 4 = 10.5, so 11; with a height of 13, 4 units give 6.5, so 7, and -4 units give -6.5, so
// -7 and not -6.
TEST(DialogUnits, ConversionRoundsHalvesAwayFromZero)
{
    const DialogBaseUnits u{6, 13};
    struct Case { int dlu; int x; int y; } cases[] = {
        {0, 0, 0}, {4, 6, 7}, {7, 11, 11}, {8, 12, 13}, {14, 21, 23}, {-4, -6, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DluToPixelsX(c.dlu, u), c.x) << c.dlu;
        EXPECT_EQ(DluToPixelsY(c.dlu, u), c.y) << c.dlu;
    }
}

TEST_F(DialogTest, FieldsRoundTripThroughTheControls)
{
    TestDlg dlg;
    DialogRunner runner;
    runner.OnDialog(kDialogId, [](CDialog& d) {
        // Writing: members into controls.
        EXPECT_EQ(d.GetDlgItemText(kNumber), "5");
        EXPECT_EQ(d.GetListBox(kList)->GetCurSel(), 1);
        // The sorted combo keeps its items in order without regard to case.
        EXPECT_EQ(d.GetComboBox(kCombo)->GetLBText(0), "Appel");
        EXPECT_EQ(d.GetComboBox(kCombo)->GetCurSel(), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 1u);
        EXPECT_EQ(d.GetCheckedRadioButton(kRadioA, kRadioC), kRadioC);
        EXPECT_EQ(d.GetDlgItemText(kName), CString::FromUtf8("Zoë"));
        // The picks are by position: item 2 of the unsorted list is "Drie", the last added, while
        // item 2 of the sorted combo is "peer", the first added. Clicking OK then reads the
        // controls into the members.
        UserPicks(d, kList, 2);
        UserPicks(d, kCombo, 2);
        UserClicks(d, kCheck);
        UserClicks(d, kRadioA);
        UserTypes(d, kName, CString::FromUtf8("Één"));
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.listText, "Drie");
    EXPECT_EQ(dlg.listIndex, 2);
    EXPECT_EQ(dlg.comboText, "peer");
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio, 0);
    EXPECT_EQ(dlg.name, CString::FromUtf8("Één"));
    EXPECT_EQ(dlg.number, 5);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(DialogTest, RefusedNumberShowsItsMessageAndKeepsTheDialogOpen)
{
    // Text that is no whole number and a number out of range get different messages. The
    // eleven-digit entry belongs to the first kind: it doesn't fit an int, so it fails before the
    // range is looked at.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"300", "Geef een geheel getal tussen 1 en 254."},
        {"0", "Geef een geheel getal tussen 1 en 254."},
        {"-5", "Geef een geheel getal tussen 1 en 254."},
        {"12a", "Geef een geheel getal."},
        {"", "Geef een geheel getal."},
        {"99999999999", "Geef een geheel getal."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestDlg dlg;
        ScriptedMessageBoxes boxes;
        DialogRunner runner;
        runner.OnDialog(kDialogId, [&](CDialog& d) {
            UserTypes(d, kNumber, c.typed);
            UserClicks(d, IDOK);
            EXPECT_FALSE(d.HasEnded());
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.lastText(), c.message);
            EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
            // The refused field has the focus.
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(kNumber));
            // Surrounding blanks are accepted, and 254 is the upper bound itself. The count of one
            // box after DoModal shows that this second OK passed without a message.
            UserTypes(d, kNumber, " 254 ");
            UserClicks(d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.number, 254);
        EXPECT_EQ(boxes.count(), 1u);
    }
}

TEST_F(DialogTest, QuietReadWhileTypingShowsNoMessage)
{
    TestDlg dlg;
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
    std::vector<BOOL> reads;
    // Each UserTypes call replaces the whole text and brings one change notification, so the three
    // calls in the script give exactly three reads.
    dlg.MapNotify(kNumber, EN_CHANGE, [&] { reads.push_back(dlg.ReadDataQuietly()); });
    runner.OnDialog(kDialogId, [&](CDialog& d) {
        // Drops reads caused by filling the field during initialisation.
        reads.clear();
        UserTypes(d, kNumber, "");
        UserTypes(d, kNumber, "300");
        UserTypes(d, kNumber, "30");
        EXPECT_EQ(boxes.count(), 0u);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(reads, (std::vector<BOOL>{FALSE, FALSE, TRUE}));
    // The quiet read had already stored 30 in the member, and ending with IDCANCEL doesn't undo
    // that.
    EXPECT_EQ(dlg.number, 30);
}

TEST_F(DialogTest, CancelKeepsTheMembersAndUnscriptedDialogsAreCancelled)
{
    TestDlg dlg;
    DialogRunner runner;
    runner.OnDialog(kDialogId, [](CDialog& d) {
        UserTypes(d, kNumber, "77");
        UserClicks(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The typed 77 stayed in the control: cancelling doesn't read the controls into the members.
    EXPECT_EQ(dlg.number, 5);

    // A script serves one showing only. The second dialog has the same id but finds none left, so
    // the runner cancels it, which keeps DoModal from waiting forever, and records one problem.
    TestDlg second;
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(runner.problems().size(), 1u);
}

TEST_F(DialogTest, NotificationsReachTheirHandlersByIdAndCode)
{
    TestDlg dlg;
    std::vector<std::string> seen;
    dlg.MapNotify(kNumber, EN_CHANGE, [&] { seen.push_back("change " + dlg.GetDlgItemText(kNumber).str()); });
    dlg.MapNotify(kCombo, CBN_SELCHANGE, [&] { seen.push_back("combo " + std::to_string(dlg.GetComboBox(kCombo)->GetCurSel())); });
    dlg.MapNotify(kList, LBN_DBLCLK, [&] { seen.push_back("double"); });
    DialogRunner runner;
    runner.OnDialog(kDialogId, [&](CDialog& d) {
        seen.clear();  // what initialisation wrote does not count
        // Program changes of a selection do not notify; the user's do.
        d.GetComboBox(kCombo)->SetCurSel(0);
        UserPicks(d, kCombo, 2);
        UserTypes(d, kNumber, "42");
        UserDoubleClicks(d, kList, 0);
        // Read-only and hidden controls do not take input.
        d.GetEdit(kNumber)->SetReadOnly(TRUE);
        UserTypes(d, kNumber, "43");
        d.GetDlgItem(kCheck)->ShowWindow(SW_HIDE);
        UserClicks(d, kCheck);
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 1u);
        // A result other than IDOK or IDCANCEL comes back from DoModal unchanged.
        d.EndDialog(7);
    });
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"combo 2", "change 42", "double"}));
}

// Create fills the controls just as a modal start does, hence the "5". The default button is at
// first the template's DefPushButton. DestroyWindow ends the window but not the object, which is
// on the stack here and can still be asked IsWindow.
TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(kDialogId));
    EXPECT_EQ(dlg.GetDefID(), IDOK);
    dlg.SetDefID(IDCANCEL);
    EXPECT_EQ(dlg.GetDefID(), IDCANCEL);
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_EQ(dlg.GetDlgItemText(kNumber), "5");
    dlg.ShowWindow(SW_SHOW);
    dlg.SetWindowText("Bezig");
    EXPECT_EQ(dlg.GetWindowText(), "Bezig");
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(DialogTest, EscapeAndTheCloseBoxCancelAModelessDialog)
{
    const struct {
        const char* what;
        void (*act)(QWidget*);
    } cases[] = {
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"the window manager's close", [](QWidget* w) { w->close(); }},
    };
    // Cancelling hides the dialog and records IDCANCEL as its result, but the window remains, so
    // each pass destroys it explicitly.
    for (const auto& c : cases) {
        TestDlg dlg;
        ASSERT_TRUE(dlg.Create(kDialogId));
        dlg.ShowWindow(SW_SHOW);
        c.act(dlg.GetWidget());
        EXPECT_FALSE(dlg.IsWindowVisible()) << c.what;
        EXPECT_TRUE(dlg.HasEnded()) << c.what;
        EXPECT_EQ(dlg.GetResult(), IDCANCEL) << c.what;
        dlg.DestroyWindow();
    }
}

}  // namespace
}  // namespace vesk
