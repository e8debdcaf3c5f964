/*
 * Works the brand, group and function lists as a user would, and checks when a library counts as
 * present and how the transfer table hands out slots. IrDialog attaches its combo boxes to an
 * IrCellChoice, passes on selection changes of the first two, and reads the id when OK is clicked.
 * The fixture registers the template the dialog is built from, and callbacks given to DialogRunner
 * make the picks while DoModal runs.
 */
#include "editor/adapters/IrCellChoice.h"

#include <gtest/gtest.h>

#include "editor/adapters/LumioIrTable.h"
#include "infrared/tests/IrLibraryFixture.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

namespace {

constexpr UINT kTemplate = 9301;
constexpr int kBrand = 1101, kGroup = 1102, kFunction = 1103;

// The infrared part of a cell dialog: three drop-down lists on the choice.
class IrDialog : public CDialog {
public:
    IrDialog() : CDialog(kTemplate) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The lists are attached before Show, which has to select the names of the starting id in
        // them.
        choice.Attach(GetComboBox(kBrand), GetComboBox(kGroup), GetComboBox(kFunction));
        MapNotify(kBrand, CBN_SELCHANGE, [this] { choice.OnBrandChanged(); });
        MapNotify(kGroup, CBN_SELCHANGE, [this] { choice.OnGroupChanged(); });
        // A negative startId means an empty cell, so the dialog opens with nothing chosen.
        if (startId >= 0)
            choice.Show(startId);
        return TRUE;
    }
    void OnOK() override
    {
        // Read before the base class ends the dialog, while the lists still hold the user's picks.
        chosen = choice.ChosenId(&id);
        CDialog::OnOK();
    }
    IrCellChoice choice;
    int startId = -1;
    int id = -1;
    bool chosen = false;
};

class IrCellChoiceTest : public ir_test::IrLibrary {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        IrLibrary::SetUp();
        DialogTemplate t;
        t.caption = "Soort vak";
        t.cx = 200;
        t.cy = 90;
        // The ids are counted up from kBrand, so kBrand, kGroup and kFunction must stay
        // consecutive: 1101, 1102, 1103.
        for (int i = 0; i < 3; ++i)
            t.controls.push_back({kBrand + i, ControlKind::ComboBox, "", 10, 10 + 20 * i, 120, 80, WS_TABSTOP | CBS_DROPDOWNLIST});
        t.controls.push_back({IDOK, ControlKind::DefPushButton, "OK", 140, 10, 50, 14});
        AppResources().AddDialog(kTemplate, t);
    }
    static std::vector<std::string> Items(CDialog& d, int id)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.GetComboBox(id)->GetCount(); ++i)
            out.push_back(d.GetComboBox(id)->GetLBText(i).str());
        return out;
    }
    ScriptedMessageBoxes boxes_;
};

TEST_F(IrCellChoiceTest, TheUserPicksBrandGroupAndFunctionAndTheCellGetsItsId)
{
    DialogRunner runner;
    runner.OnDialog(kTemplate, [&](CDialog& d) {
        EXPECT_EQ(Items(d, kBrand), (std::vector<std::string>{"Philips", "Sony", "Lamp", "Kapot"}));  // index order
        UserPicks(d, kBrand, d.GetComboBox(kBrand)->FindStringExact(-1, "Philips"));
        EXPECT_EQ(Items(d, kGroup), (std::vector<std::string>{"Televisie", "Video"}));
        // Philips has two groups, so there are no functions to show until one of them is picked.
        EXPECT_TRUE(Items(d, kFunction).empty());
        UserPicks(d, kGroup, 1);
        EXPECT_EQ(Items(d, kFunction), (std::vector<std::string>{"Play", "Stop"}));
        UserPicks(d, kFunction, 1);
        UserClicks(d, IDOK);
    });
    IrDialog dlg;
    ASSERT_TRUE(dlg.choice.HasLibrary());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.chosen);
    // The three bytes match the positions picked: brand 0, group 1, function 1.
    EXPECT_EQ(dlg.id, 0x000101);

    // A cell that holds the id shows its three names again.
    runner.OnDialog(kTemplate, [&](CDialog& d) {
        EXPECT_EQ(d.GetComboBox(kBrand)->GetLBText(d.GetComboBox(kBrand)->GetCurSel()), "Philips");
        EXPECT_EQ(d.GetComboBox(kGroup)->GetLBText(d.GetComboBox(kGroup)->GetCurSel()), "Video");
        EXPECT_EQ(d.GetComboBox(kFunction)->GetLBText(d.GetComboBox(kFunction)->GetCurSel()), "Stop");
        // A brand with one group goes straight on to its functions.
        UserPicks(d, kBrand, d.GetComboBox(kBrand)->FindStringExact(-1, "Lamp"));
        EXPECT_EQ(Items(d, kGroup), (std::vector<std::string>{"Licht"}));
        EXPECT_EQ(Items(d, kFunction).size(), 6u);
        UserClicks(d, IDOK);
    });
    IrDialog again;
    again.startId = 0x000101;
    again.DoModal();
    EXPECT_FALSE(again.chosen);  // no function chosen in the new brand
    // The id shown at the start is not kept once another brand has been picked.
    EXPECT_EQ(again.id, -1);
    EXPECT_EQ(boxes_.count(), 0u);
}

TEST_F(IrCellChoiceTest, WithoutALibraryThereIsNothingToChoose)
{
    std::filesystem::remove(folder_ / "main.zavlibinfo");
    EXPECT_FALSE(IrCellChoice().HasLibrary());
    // An index that exists but announces zero brands counts as no library, just like a missing
    // one.
    Write("main.zavlibinfo", "0\r\n");
    EXPECT_FALSE(IrCellChoice().HasLibrary());
    Write("main.zavlibinfo", "1\r\n%0~Sony:sony.txt\r\n");
    EXPECT_TRUE(IrCellChoice().HasLibrary());
}

TEST_F(IrCellChoiceTest, TheTransferTableGivesSlotsAndTheWholeTable)
{
    LumioIrTable table;
    IIrTable& asTransferSees = table;
    int slot = 0;
    EXPECT_EQ(asTransferSees.Write(0x010000, &slot), 0);
    EXPECT_EQ(slot, 1);
    // An id of -1 is refused with 1, and the count below shows that it took no slot.
    EXPECT_EQ(asTransferSees.Write(-1, &slot), 1);
    EXPECT_EQ(table.Count(), 1);
    std::vector<std::uint8_t> bytes(CIr::kTableSize);
    table.Copy(bytes.data());
    // The first two bytes are joined low byte first, so 0x03 and 0x03 give 0x303.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0x303);
    EXPECT_EQ(bytes[1024], 0xFF);
}

}  // namespace
