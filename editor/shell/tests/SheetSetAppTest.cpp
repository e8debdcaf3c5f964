/*
 * Takes the running editor through complete rounds with a sheet set: making sheets, saving them to
 * files in the fixture's folder, closing and reopening. Each test calls Start before it gives
 * commands; what start-up must find in the profile is written before that. Actions go partly
 * through main-frame commands and partly through direct calls on the app, and the results are read
 * from the sheet count, the documents, the frames and the bytes on disk. Answers to questions are
 * queued in the message boxes before the call that asks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "platform/base/Paths.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"

#include <QIcon>

using namespace vesk;
using namespace editor_ids;

namespace {

// The editor with its real sheet-set operations (no stand-in for opening).
class SheetSetAppTest : public EditorAppTest<> {
protected:
    SheetSetAppTest() : EditorAppTest("vesk-app-set") {}
    // The name without extension: saving is given this plus ".K01", opening takes it bare, and
    // sheet 2 of the set is found in proef.K02.
    CString Base() const { return ToStoredPath(folder_ / "proef"); }
    std::string Bytes(const char* name) const
    {
        // Binary mode keeps line ends untouched for the byte comparison. A file that cannot be
        // opened yields an empty string, so callers check for that first.
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SheetSetAppTest, OpenChangeSaveCloseReopenThroughTheEditor)
{
    Start();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    // Asserted, because the loop below reaches for sheets 1 to 3 and each gets its own text to
    // show that order survives saving.
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(app.m_nShownSheets, 3);
    for (int n = 1; n <= 3; ++n)
        Sheet(n)->m_vak[1].m_strText = CString::Format("blad %d", n);
    ASSERT_TRUE(app.Bladen().SaveBladenAs(Base() + ".K01"));
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    EXPECT_TRUE(app.SheetTemplate()->Documents().empty());

    ASSERT_TRUE(app.OpenBladen(Base()));
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(app.MainFrame()->m_wndDisplayBar.Field(1)->GetWindowText(), "1");
    EXPECT_EQ(app.m_nSelected[0], 1);
    // The set is in the recent list once, by its base name.
    ASSERT_EQ(app.RecentFiles().size(), 1u);
    EXPECT_EQ(app.RecentFiles().front(), Base());
    Sheet(2)->m_vak[7].m_strText = "veranderd";
    // The text was put straight into the field, so the modified flag is raised by hand before
    // saving.
    Sheet(2)->SetModifiedFlag(TRUE);
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    const std::string saved = Bytes("proef.K02");
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(app.CloseBladen());
    // Closing right after the save asked nothing, so the save must have cleared the changes.
    EXPECT_EQ(boxes.count(), 0u);

    // Reopened through the recent list.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_MRU_FILE1));
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Sheet(n)->m_vak[1].m_strText, CString::Format("blad %d", n));
    EXPECT_EQ(Sheet(2)->m_vak[7].m_strText, "veranderd");
    // Written again unchanged: the same bytes.
    Sheet(2)->SetModifiedFlag(TRUE);
    // The flag is raised without a change in content, so this save has a sheet to write and must
    // reproduce the earlier bytes.
    EXPECT_TRUE(app.SaveBladen());
    EXPECT_EQ(Bytes("proef.K02"), saved);

    // The view modes work on the opened set.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_NEXT_SHEET));
    EXPECT_EQ(app.MainFrame()->m_wndDisplayBar.Field(1)->GetWindowText(), "2");
    EXPECT_TRUE(Sheet(2)->GetFirstView()->IsWindowVisible());
    EXPECT_FALSE(Sheet(1)->GetFirstView()->IsWindowVisible());
}

// Closing and reopening a set all day: every frame shows the program's one
// icon. An icon made for each frame stays behind in the toolkit's cache of
// scaled images after its frame is gone, so the memory grew with each round.
TEST_F(SheetSetAppTest, ReopenedSheetsAllShowTheProgramsOneIcon)
{
    Start();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(app.Bladen().SaveBladenAs(Base() + ".K01"));
    ASSERT_TRUE(app.CloseBladen());
    // Switched on while no set is open, so that all three frames are visible after each opening.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(IDC_TOON_ALLES));
    ASSERT_TRUE(app.m_bShowAll);

    // Starts with the main window's icon. Copies of a QIcon share one cache key, so twelve frames
    // over four rounds must add nothing to the set.
    std::set<qint64> icons{app.MainFrame()->GetWidget()->windowIcon().cacheKey()};
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(app.OpenBladen(Base()));
        ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
        for (int n = 1; n <= 3; ++n) {
            const CFrameWnd* frame = Sheet(n)->GetFirstView()->GetParentFrame();
            ASSERT_TRUE(frame->IsWindowVisible());
            icons.insert(frame->GetWidget()->windowIcon().cacheKey());
        }
        ASSERT_TRUE(app.CloseBladen());
        // Qt carries out deleteLater only when such events are delivered, and no event loop runs
        // here, so they are sent by hand to let each round end with its widgets gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(icons.size(), 1u);
}

TEST_F(SheetSetAppTest, ClosingWithChangesAsksAndCancelKeepsTheSet)
{
    Start();
    app.OnFileNew();
    app.OnFileNew();
    ASSERT_TRUE(app.Bladen().SaveBladenAs(Base() + ".K01"));
    Sheet(1)->SetModifiedFlag(TRUE);
    // Cancel makes CloseBladen return false and leaves both sheets open, which the rest of the
    // test builds on.
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(app.CloseBladen());
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 2);
    // Ctrl+P chose version 6 for this set only.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_SWITCH_VERSION));
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 6);
    // No closes the set without saving. After reopening, the write version is 7 again, so the 6
    // chosen above did not outlast the set.
    boxes.Answer(IDNO);
    EXPECT_TRUE(app.CloseBladen());
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    ASSERT_TRUE(app.OpenBladen(Base()));
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 7);
}

TEST_F(SheetSetAppTest, SymbolObjectsAndDriveAAreInstalledAtStart)
{
    Profile profile(Profile::kEditorProfileName);
    // Must be stored before Start, which turns this entry into the folder for drive A.
    ASSERT_TRUE(profile.WriteProfileString("Default", "floppy", ToStoredPath(folder_).c_str()).ok());
    Start();
    EXPECT_NE(app.Sheet().m_pSymbols, nullptr);
    EXPECT_NE(app.Sheet().m_pOldSymbols, nullptr);
    const auto a = DriveFolder('a');
    ASSERT_TRUE(a.has_value());
    // Both sides are made canonical, so a different spelling of the same folder does not fail the
    // test.
    EXPECT_EQ(std::filesystem::weakly_canonical(*a), std::filesystem::weakly_canonical(folder_));
    // Closing the databases frees every slot.
    symbolObjectState().slots[3].id = 7;
    app.CloseGlarvinDatabases();
    EXPECT_EQ(symbolObjectState().slots[3].id, 0);
    (void)profile.DeleteProfileEntry("Default", "floppy");
    // Drive folders are reached through free functions and the entry sits in the editor's own
    // profile, so both are removed here to keep them out of later tests.
    ClearDriveFolders();
}

}  // namespace
