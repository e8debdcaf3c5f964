/*
 * Drives the three-box cascade with real Qt combo boxes and a catalogue read from the test
 * library. The fixture fills the brand box; a test then picks a brand and calls Select1 or Select2
 * itself, as the owner of the boxes would. The checks cover the listed items, the stored names and
 * which list stands open.
 */
#include "infrared/CIrCombo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "IrLibraryFixture.h"
#include "infrared/CDataIr.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/WinApp.h"

using vesk::CString;

namespace {

class IrCascade : public ir_test::IrLibrary {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is created.
        vesk::EnsureUiApplication();
        IrLibrary::SetUp();
        for (auto& q : widgets_)
            q = std::make_unique<QComboBox>();
        main_ = dynamic_cast<vesk::CComboBox*>(vesk::CWnd::FromHandle(widgets_[0].get()));
        group_ = dynamic_cast<vesk::CComboBox*>(vesk::CWnd::FromHandle(widgets_[1].get()));
        sub_ = dynamic_cast<vesk::CComboBox*>(vesk::CWnd::FromHandle(widgets_[2].get()));
        // The casts give null if a wrapper is not a combo box; stopping here keeps the tests from
        // using it.
        ASSERT_TRUE(main_ && group_ && sub_);
        catalogue_ = std::make_unique<CDataIr>();  // after the folder is set
        catalogue_->ReadFileMain();
        catalogue_->VulBox1(main_);
        combo_.SetComboBox(main_, group_, sub_);
        combo_.SetComboString(&mainName_, &groupName_, &subName_);
    }
    void PickMain(const char* name)
    {
        // The selection is set first because Select1 reads the name from the current one.
        main_->SetCurSel(main_->FindStringExact(-1, name));
        combo_.Select1(catalogue_.get());
    }
    static std::vector<std::string> Items(vesk::CComboBox* box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box->GetCount(); ++i)
            out.push_back(box->GetLBText(i).str());
        return out;
    }

    // These own the widgets; the pointers below are borrowed.
    std::unique_ptr<QComboBox> widgets_[3];
    vesk::CComboBox *main_ = nullptr, *group_ = nullptr, *sub_ = nullptr;
    std::unique_ptr<CDataIr> catalogue_;
    CIrCombo combo_;
    // The preset function name shows that the cascade does not write to it.
    CString mainName_, groupName_, subName_ = "ongemoeid";
    vesk::ScriptedMessageBoxes boxes_;
};

TEST_F(IrCascade, ASingleGroupCascadesToItsFunctions)
{
    EXPECT_EQ(Items(main_), (std::vector<std::string>{"Philips", "Sony", "Lamp", "Kapot"}));
    PickMain("Lamp");
    EXPECT_EQ(mainName_, "Lamp");
    EXPECT_EQ(group_->GetCurSel(), 0);
    EXPECT_EQ(groupName_, "Licht");
    EXPECT_EQ(Items(sub_), (std::vector<std::string>{"Aan", "Uit", "Fel", "Zacht", "Rood", "Blauw"}));
    EXPECT_TRUE(sub_->GetDroppedState());
    EXPECT_EQ(subName_, "ongemoeid");  // the caller's own
    int id = 0;
    const CString blauw = "Blauw";
    EXPECT_TRUE(catalogue_->GetId(&id, &mainName_, &groupName_, &blauw));
    EXPECT_EQ(id, 0x020005);
}

TEST_F(IrCascade, SeveralGroupsOpenTheGroupListAndAnUnreadableBrandEmptiesBoth)
{
    PickMain("Philips");
    EXPECT_EQ(Items(group_), (std::vector<std::string>{"Televisie", "Video"}));
    EXPECT_TRUE(group_->GetDroppedState());
    // With two groups nothing is chosen yet, so no functions may be listed.
    EXPECT_EQ(sub_->GetCount(), 0);
    group_->ShowDropDown(FALSE);
    group_->SetCurSel(1);
    combo_.Select2(catalogue_.get());
    EXPECT_EQ(Items(sub_), (std::vector<std::string>{"Play", "Stop"}));
    // Both lists are closed by now, so an open one after the next pick could only come from that
    // pick.
    sub_->ShowDropDown(FALSE);

    // Both boxes still hold the entries of Philips, which this brand must clear although its group
    // file is missing.
    PickMain("Kapot");
    EXPECT_EQ(group_->GetCount(), 0);
    EXPECT_EQ(sub_->GetCount(), 0);
    EXPECT_FALSE(group_->GetDroppedState());
    EXPECT_FALSE(sub_->GetDroppedState());
    EXPECT_EQ(boxes_.count(), 0u);
}

TEST_F(IrCascade, AGroupWithoutFunctionsLeavesTheFunctionBoxEmpty)
{
    // Fills the function box with six entries first, so that an empty box at the end proves it was
    // cleared.
    PickMain("Lamp");
    // The catalogue is already loaded, but a group file is read when its brand is picked, so this
    // change is seen. The lone '%' ends the group without any function, which is valid and brings
    // no message.
    Write("sony.txt", "1\r\n>0~Televisie:sony.dat\r\n%\r\n");
    PickMain("Sony");
    EXPECT_EQ(groupName_, "Televisie");
    EXPECT_EQ(sub_->GetCount(), 0);
    EXPECT_EQ(boxes_.count(), 0u);
}

}  // namespace
