// File access with lock files: who may read, edit and save, what the user is
// told, and how locks age, move and are taken over.

#include <gtest/gtest.h>

#include <sys/time.h>

#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SaveFaults.h"
#include "symboldb/framework/DwFileIO.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// A list of lines kept in a text file, as the simplest file-backed object.
class LinesFile : public TDwFileIO {
public:
    // Both handlers capture this, so they work on the lines of the object that registered them and
    // must not be called once it is gone.
    LinesFile()
    {
        SetTextHandlers(
            [this](TTextFile& f) {
                // A second read into the same object replaces the lines; without this they would
                // be appended to the old ones.
                lines.clear();
                CString l;
                while (f.ReadLn(l))
                    lines.push_back(l);
                return true;
            },
            [this](TTextFile& f) {
                for (const auto& l : lines)
                    f.WriteLn(l);
                // By the time this answers false the lines have already been handed to f, so a
                // refused save has output that must not reach the real file.
                return !failWrite;
            });
    }
    std::vector<CString> lines;
    bool failWrite = false;
};

// Sets access and modification time to the given number of hours ago. The tests use 25 and 23
// hours, one on each side of the age at which a lock stops counting.
void ageFile(const std::filesystem::path& p, int hours)
{
    const std::time_t t = std::time(nullptr) - hours * 3600;
    struct timeval times[2] = {{t, 0}, {t, 0}};
    ::utimes(p.c_str(), times);
}

// Every test starts with a fresh folder holding a two-line list, with Marieke as the user whose
// name goes into lock files. Message boxes are caught by the script, so a test can count them and
// read their texts.
class DwFileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDwFileIO::SetLockUserName("Marieke");
        writeFile(dir / "lijst.txt", "een\r\ntwee\r\n");
    }
    // The lock user's name is set on the class and not on an object, so it would carry over into
    // later tests if it were not cleared.
    void TearDown() override { TDwFileIO::SetLockUserName({}); }

    CString name() const { return dir.stored("lijst.txt"); }
    // The lock's name is the full file name with its extension plus ".Locked", so files that
    // differ only in extension have separate locks.
    std::filesystem::path lock() const { return dir / "lijst.txt.Locked"; }
    // Begins with a space, because "File was not locked" is joined to it directly. After "is
    // editing the file: " this makes two spaces in a row, which the expected texts rely on.
    CString quoted() const { return CString(" \"") + name() + "\""; }

    ScratchFolder dir;
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(DwFileIOTest, MissingNameOrFileIsRefusedQuietly)
{
    LinesFile f;
    EXPECT_FALSE(f.Open(false));
    EXPECT_EQ(f.LastMessage(), "No Filename");
    EXPECT_FALSE(f.OpenFile(true, dir.stored("weg.txt")));
    EXPECT_EQ(f.LastMessage(), "File does not Exists:");
    EXPECT_EQ(boxes.count(), 0u);
    // A refused open for editing must not leave a lock behind for a file that does not exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "weg.txt.Locked"));
}

TEST_F(DwFileIOTest, EditingTakesTheLockAndSavingWritesTheFile)
{
    {
        // The inner scope ends the object's life before the checks below, as the lock is released
        // only then and not by Save.
        LinesFile f;
        ASSERT_TRUE(f.OpenFile(true, name()));
        EXPECT_EQ(f.lines.size(), 2u);
        EXPECT_EQ(readFile(lock()), "Marieke\r\n");
        EXPECT_EQ(f.FileState(), TDwFileIO::TFileState::Read);
        f.lines.push_back("drie");
        f.SetModified(true);
        EXPECT_TRUE(f.Save());
        EXPECT_FALSE(f.Modified());
    }
    EXPECT_EQ(readFile(dir / "lijst.txt"), "een\r\ntwee\r\ndrie\r\n");
    EXPECT_FALSE(std::filesystem::exists(lock()));  // given back when the object goes
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(DwFileIOTest, ReadOnlyObjectDoesNotSave)
{
    LinesFile f;
    ASSERT_TRUE(f.OpenFile(false, name()));
    f.lines.push_back("drie");
    f.SetModified(true);
    // The refusal comes from how the file was opened, not from a lock. The change stays marked as
    // modified, so it is still known to be unsaved.
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(f.LastMessage(), "File opened in read-only mode.");
    EXPECT_TRUE(f.Modified());
    EXPECT_EQ(readFile(dir / "lijst.txt"), "een\r\ntwee\r\n");
}

// Nothing is opened here: saving under a name that has no file yet takes the lock itself, which is
// why ForEdit is true afterwards.
TEST_F(DwFileIOTest, NewFileIsCreatedWithItsLock)
{
    LinesFile f;
    f.SetFileName(dir.stored("nieuw.txt"));
    f.lines = {"a"};
    f.SetModified(true);
    EXPECT_TRUE(f.Save());
    EXPECT_TRUE(f.ForEdit());
    EXPECT_EQ(readFile(dir / "nieuw.txt"), "a\r\n");
    EXPECT_EQ(readFile(dir / "nieuw.txt.Locked"), "Marieke\r\n");
}

TEST_F(DwFileIOTest, LockedFileWarnsEvenItsOwnUser)
{
    writeFile(lock(), "Marieke\r\n");
    LinesFile f;
    // The lock only causes a warning when opening for reading; the open still succeeds, and the
    // user's own name in the lock makes no difference.
    ASSERT_TRUE(f.OpenFile(false, name()));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Marieke is editing the file: " + quoted());
    EXPECT_EQ(boxes.shown()[0].caption, "Warning: ");
}

TEST_F(DwFileIOTest, AgedLockIsRemovedWithoutWarning)
{
    writeFile(lock(), "Joost\r\n");
    ageFile(lock(), 25);
    LinesFile f;
    ASSERT_TRUE(f.OpenFile(false, name()));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(lock()));

    // A lock of 23 hours still counts.
    writeFile(lock(), "Joost\r\n");
    ageFile(lock(), 23);
    LinesFile g;
    ASSERT_TRUE(g.OpenFile(false, name()));
    EXPECT_EQ(boxes.count(), 1u);
}

// Opening for editing over a fresh lock first warns and then asks. Only Yes replaces the name in
// the lock file; after No the open fails and the lock keeps its owner.
TEST_F(DwFileIOTest, TakingOverSomeoneElsesLockAsksFirst)
{
    struct Case {
        bool noWarnings;
        int answer;
        size_t boxes;
        bool opened;
    };
    // The boxes column counts the warning and the question together, so switching warnings off
    // lowers it from 2 to 1 and changes nothing else.
    const Case cases[] = {
        {false, IDNO, 2, false},
        {false, IDYES, 2, true},
        {true, IDNO, 1, false},  // without warnings the question is still asked
        {true, IDYES, 1, true},
    };
    for (const auto& c : cases) {
        writeFile(lock(), "Joost\r\n");
        // A script of its own for each case, so that answers and counts start afresh and do not
        // add up in the fixture's boxes.
        ScriptedMessageBoxes script;
        if (!c.noWarnings)
            script.Answer(IDOK);  // the warning comes first
        script.Answer(c.answer);
        LinesFile f;
        f.SetNoWarnings(c.noWarnings);
        EXPECT_EQ(f.OpenFile(true, name()), c.opened);
        // Has to stop the test on a mismatch, since back() below may not be called on an empty
        // list.
        ASSERT_EQ(script.count(), c.boxes);
        EXPECT_EQ(script.shown().back().text, "Open this file anyway? BE AWARE, THIS CAN DESTROY SOMONE'S DATA!");
        EXPECT_EQ(script.shown().back().caption, "Error: ");
        EXPECT_EQ(script.impossibleAnswers(), 0);
        EXPECT_EQ(readFile(lock()), c.opened ? "Marieke\r\n" : "Joost\r\n");
        if (c.opened)
            f.Unlock();
    }
}

TEST_F(DwFileIOTest, UnansweredTakeOverQuestionKeepsTheOtherUsersLock)
{
    writeFile(lock(), "Joost\r\n");
    LinesFile f;
    f.SetNoWarnings(true);
    EXPECT_FALSE(f.OpenFile(true, name()));  // the box's default answer is No
    EXPECT_EQ(readFile(lock()), "Joost\r\n");
}

// Save looks at the lock file again and does not rely on the lock taken at opening. Both a
// vanished lock and one with another name stop it, each with its own message, and the file and the
// modified mark stay as they were.
TEST_F(DwFileIOTest, SaveIsRefusedWhenTheLockWasLostOrTaken)
{
    LinesFile f;
    ASSERT_TRUE(f.OpenFile(true, name()));
    f.SetModified(true);
    std::filesystem::remove(lock());
    EXPECT_FALSE(f.Save());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "File was not locked" + quoted());
    EXPECT_EQ(boxes.shown()[0].caption, "Error: ");

    writeFile(lock(), "Joost\r\n");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(boxes.lastText(), "Joost is editing the file: " + quoted());
    EXPECT_EQ(readFile(dir / "lijst.txt"), "een\r\ntwee\r\n");
    EXPECT_TRUE(f.Modified());
}

// While editing, a new name takes the lock along: the old lock file goes and one beside the new
// name appears. The object also becomes modified, because the content does not yet exist under
// that name and Save has to write it.
TEST_F(DwFileIOTest, RenamingMovesTheLockButNeverTakesAnother)
{
    LinesFile f;
    ASSERT_TRUE(f.OpenFile(true, name()));
    f.SetFileName(dir.stored("ander.txt"));
    EXPECT_FALSE(std::filesystem::exists(lock()));
    EXPECT_EQ(readFile(dir / "ander.txt.Locked"), "Marieke\r\n");
    EXPECT_EQ(f.FileState(), TDwFileIO::TFileState::NameChanged);
    EXPECT_TRUE(f.Modified());
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(readFile(dir / "ander.txt"), "een\r\ntwee\r\n");

    writeFile(dir / "bezet.txt", "van Joost\r\n");
    writeFile(dir / "bezet.txt.Locked", "Joost\r\n");
    f.SetFileName(dir.stored("bezet.txt"));
    EXPECT_EQ(readFile(dir / "bezet.txt.Locked"), "Joost\r\n");
    // The new name was already locked by Joost, so the object loses its right to edit. That is
    // what keeps the following Save from overwriting his file.
    EXPECT_FALSE(f.ForEdit());
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(readFile(dir / "bezet.txt"), "van Joost\r\n");
}

// Two ways to fail, the handler's own refusal after writing its lines and an error from the disk.
// In both the old content must survive whole and the object must stay modified, so that the save
// can be tried again.
TEST_F(DwFileIOTest, FailedWriteKeepsTheOldFile)
{
    LinesFile f;
    ASSERT_TRUE(f.OpenFile(true, name()));
    f.lines = {"half"};
    f.failWrite = true;
    f.SetModified(true);
    EXPECT_FALSE(f.Save());
    EXPECT_TRUE(f.Modified());
    EXPECT_EQ(readFile(dir / "lijst.txt"), "een\r\ntwee\r\n");

    // A disk that refuses the bytes: the save fails and says why.
    struct FullDisk : SaveFaults {
        // Only the Write step fails, with the system's error for a full disk; zero lets the other
        // steps go ahead.
        int Before(SaveStep step) override { return step == SaveStep::Write ? ENOSPC : 0; }
    } full;
    f.failWrite = false;
    {
        // The faults are installed for this one save only and are taken away at the closing brace.
        ScopedSaveFaults installed(full);
        EXPECT_FALSE(f.Save());
    }
    EXPECT_TRUE(f.Modified());
    EXPECT_NE(f.LastMessage().Find("Cannot write file"), -1) << f.LastMessage();
    EXPECT_EQ(readFile(dir / "lijst.txt"), "een\r\ntwee\r\n");
}

TEST_F(DwFileIOTest, EnterEditModeOnlyWithoutAnotherLock)
{
    LinesFile f;
    ASSERT_TRUE(f.OpenFile(false, name()));
    writeFile(lock(), "Joost\r\n");
    // EnterEditMode gives no result, so ForEdit has to be asked whether it worked. The lock
    // appeared after the file was opened, which shows that it is checked at this moment.
    f.EnterEditMode();
    EXPECT_FALSE(f.ForEdit());
    std::filesystem::remove(lock());
    f.EnterEditMode();
    EXPECT_TRUE(f.ForEdit());
    EXPECT_EQ(readFile(lock()), "Marieke\r\n");
}
