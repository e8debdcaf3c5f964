#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QWidget>

#include "editor/document/SheetApp.h"
#include "editor/views/CSoortVakDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

namespace {

class CSoortVakDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        app->m_nAantalBladen = 2;
    }
    // Opens the dialog on a record, lets the script act, and answers the record after OK.
    CVakSpecial Run(std::int32_t type, std::int32_t value, const std::function<void(CDialog&)>& act)
    {
        CSoortVakDlg dlg;
        dlg.m_vak.m_nType = type;
        dlg.m_vak.m_nValue = value;
        dlg.m_vak.m_strText = CString("\xFE") + "alg";
        runner.OnDialog(IDD_SOORT_VAK, [&](CDialog& d) {
            act(d);
            UserClicks(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        return dlg.m_vak;
    }
    ScopedSheetApp app;
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
};

TEST_F(CSoortVakDlgTest, OpeningShowsTheRecordAndOutOfRangeValuesAreReplaced)
{
    // A link to sheet 3 in a set of 2 becomes a link to sheet 1 at once.
    CVakSpecial out = Run(6, 3, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(132), "1");
        EXPECT_TRUE(d.GetDlgItem(132)->IsWindowVisible());
    });
    EXPECT_EQ(out.m_nValue, 1);

    // A type-4 cell keeps its value; its text is the separator and the general text.
    out = Run(4, 7, [](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(403), 1u); });
    EXPECT_EQ(out.m_nType, 4);
    EXPECT_EQ(out.m_nValue, 7);
    EXPECT_EQ(out.m_strText, CString("\xFE") + "alg");

    // A table row beyond its list keeps the old value instead of storing -1.
    out = Run(8, 500, [](CDialog& d) { EXPECT_EQ(d.GetComboBox(142)->GetCurSel(), -1); });
    EXPECT_EQ(out.m_nValue, 500);

    // "Tekst functies" then "Spreek": type 4 with the old value.
    out = Run(0, 32, [](CDialog& d) {
        UserClicks(d, 410);
        UserPicks(d, 142, 3);
        UserClicks(d, 403);
        EXPECT_FALSE(d.GetDlgItem(142)->IsWindowVisible());
    });
    EXPECT_EQ(out.m_nType, 4);
    EXPECT_EQ(out.m_nValue, 32);
}

// Each group's frame line runs above the first row of its radio buttons, as the
// template lays them out ("Speciaal" 10 units below its group's top).
TEST_F(CSoortVakDlgTest, RadioButtonsSitInsideTheirGroupFrames)
{
    const struct {
        int group;
        int radio;
    } groups[] = {{537, 400}, {538, 406}, {541, 420}};
    Run(0, 0, [&](CDialog& d) {
        for (const auto& g : groups) {
            SCOPED_TRACE(g.group);
            QWidget* box = d.GetDlgItem(g.group)->GetWidget();
            QWidget* radio = d.GetDlgItem(g.radio)->GetWidget();
            const QImage image = box->grab().toImage();
            // The top frame line: the first row drawn across most of the box,
            // below the caption's band (the dialog's own colour at the top).
            const QRgb background = image.pixel(image.width() / 2, 0);
            int line = -1;
            for (int y = 0; y < image.height() && line < 0; ++y) {
                int drawn = 0;
                for (int x = 0; x < image.width(); ++x)
                    drawn += image.pixel(x, y) != background;
                if (drawn > image.width() * 3 / 4)
                    line = y;
            }
            ASSERT_GE(line, 0);
            // The radio's round mark, in the middle of its height.
            const int mark = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, radio);
            const int markTop = radio->geometry().top() - box->geometry().top() + (radio->height() - mark) / 2;
            EXPECT_LT(line + 1, markTop) << "frame line at " << line << ", radio mark from " << markTop;
        }
    });
}

TEST_F(CSoortVakDlgTest, CharacterAndModuleFields)
{
    const struct {
        const char* typed;
        int value;
        const char* shown;
    } characters[] = {{"ijs", 201, "ij"}, {"au", 192, "au"}, {"xy", 'x', "x"}, {"&", 38, "&"}, {"", 32, ""}};
    for (const auto& c : characters) {
        CString shown;
        const CVakSpecial out = Run(0, 32, [&](CDialog& d) {
            UserClicks(d, 407);
            UserTypes(d, 136, c.typed);
            shown = d.GetDlgItemText(136);
        });
        EXPECT_EQ(out.m_nValue, c.value) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
    }

    // The code field is editable only for addresses outside 1..223; 255 becomes 1.
    const struct {
        const char* address;
        bool codeReadOnly;
        const char* shown;
    } addresses[] = {{"224", false, "224"}, {"223", true, "223"}, {"255", true, "1"}};
    for (const auto& a : addresses) {
        Run(0, 32, [&](CDialog& d) {
            UserClicks(d, 422);
            UserTypes(d, 441, a.address);
            EXPECT_EQ(d.GetDlgItemText(441), a.shown) << a.address;
            EXPECT_EQ(d.GetEdit(439)->IsReadOnly() != FALSE, a.codeReadOnly) << a.address;
        });
    }

    // Toggle is never kept for a combined relay, in either order.
    for (bool relayFirst : {true, false}) {
        Run(0, 32, [&](CDialog& d) {
            UserClicks(d, 422);
            if (relayFirst) {
                UserPicks(d, 151, 4);  // relays 1+2
                UserPicks(d, 152, 3);  // toggle
            } else {
                UserPicks(d, 152, 3);
                UserPicks(d, 151, 4);
            }
            EXPECT_EQ(d.GetComboBox(152)->GetCurSel(), 0) << relayFirst;
        });
    }
}

}  // namespace
