// The sample infrared library and word forms that the build installs beside
// the programs are found without any setting, and the sample sheet's
// infrared cell has a code in them.

#include <gtest/gtest.h>

#include "editor/adapters/CWoordVvLijst.h"
#include "editor/adapters/IrCellChoice.h"
#include "editor/adapters/LumioIrTable.h"
#include "infrared/CDataIr.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "wordforms/Vennik.h"

using vesk::CString;

namespace {

TEST(SampleContent, IsFoundBesideTheProgramAndAnswers)
{
    vesk::ScriptedMessageBoxes boxes;
    (void)vesk::Profile("lumio").WriteProfileString("ir", "path", CString());
    (void)vesk::Profile("vennik").WriteProfileString("file", "path", CString());
    EXPECT_TRUE(IrCellChoice().HasLibrary());
    CDataIr catalogue;
    ASSERT_TRUE(catalogue.ReadFileMain());
    EXPECT_EQ(catalogue.MainCount(), 2);
    CString brand, group, function;
    ASSERT_TRUE(catalogue.GetName(0x000000, &brand, &group, &function));  // the sample sheet's cell
    EXPECT_EQ(brand + "/" + group + "/" + function, "Sony/Televisie/Aan/Uit");
    LumioIrTable table;
    int slot = 0;
    for (int id : {0x000000, 0x000004, 0x000102, 0x010002})
        EXPECT_EQ(table.Write(id, &slot), 0) << id;

    CWoordVvLijst list;
    ASSERT_TRUE(list.CheckBestanden());
    ASSERT_TRUE(list.VulLijst(true));
    EXPECT_GE(list.Entries().size(), 36u);
    // A verb is listed by its "wij" form; "zij" is a singular and a plural pronoun.
    const auto& e = list.Entries();
    EXPECT_NE(std::find(e.begin(), e.end(), CString("fietsen")), e.end());
    EXPECT_NE(std::find(e.begin(), e.end(), CString("zij (Pvnw M)")), e.end());
    EXPECT_NE(std::find(e.begin(), e.end(), CString("zij (pvnw E)")), e.end());
    ASSERT_TRUE(AutovvOpenDatabase(1));
    CString word = "lopen";
    EXPECT_EQ(AutovvGetString('W', &word), "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%");
    AutovvCloseDatabase();
    EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
