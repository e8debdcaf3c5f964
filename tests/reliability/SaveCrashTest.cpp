// Every kind of file the suite writes, saved over an older version while the
// save fails at each of its steps in turn, and while a child process doing
// the save is killed at each step: afterwards the old file or the new one is
// there, whole and readable, never a mix of both or nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDlib.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SheetSetHost.h"
#include "editor/document/SheetSetNames.h"
#include "editor/views/CRapportBlad.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SaveFaults.h"
#include "platform/settings/Hive.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/RegBranchFile.h"
#include "testing/ScopedTempDir.h"
#include "testing/SheetListHost.h"
#include "FileKind.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool hiveSet(const fs::path& file, const char* name, std::uint32_t value)
{
    Hive hive(file, "HKEY_CURRENT_USER");
    return hive
        .modify([&](RegNode& tree) -> Result<bool> {
            tree.findOrAddSub("Software").findOrAddSub("Vesk").setValue(RegValue::Dword(name, value));
            return true;
        })
        .ok();
}

bool branchValue(std::uint32_t value)
{
    return Hive::For(RegRoot::CurrentUser)
        ->modify([&](RegNode& tree) -> Result<bool> {
            RegNode& b = tree.findOrAddSub("Software").findOrAddSub("Vesk").findOrAddSub("Kopie");
            b.setValue(RegValue::Dword("waarde", value));
            b.findOrAddSub("Sub").setValue(RegValue::String("tekst", "x"));
            return true;
        })
        .ok();
}

// A sheet with one text per entry, in successive cells.
bool saveSheet(const fs::path& path, const std::vector<const char*>& texts)
{
    CVeskDoc doc;
    if (!doc.OnNewDocument())
        return false;
    int cell = 0;
    for (const char* t : texts) {
        auto obj = doc.MakeText(CString(t), 0x40);
        obj->m_pDocument = &doc;
        doc.m_objects[size_t(cell++)].AddTail(obj.release());
    }
    return doc.OnSaveDocument(CString(path.string()).c_str()) != FALSE;
}

// The infrared table of a set: 128 codes of 1024 bytes; the transfer refuses any other size.
constexpr std::uintmax_t kIrTableSize = 0x20000;

bool copyIrFile(const fs::path& target, int round)
{
    const fs::path source = target.parent_path() / "bron" / ("set" + std::to_string(round) + ".ir");
    fs::create_directories(source.parent_path());
    std::ofstream(source, std::ios::binary) << std::string(kIrTableSize, char(round));
    return SheetSet::CopyFileBytes(CString(source.string()), CString(target.string()));
}

// A report of sheet 1 of the set "blad", ending with one line of its own.
bool saveReport(const fs::path& target, const char* line)
{
    CRapportBlad report;
    report.Begin(CString((target.parent_path() / "blad").string()), 1);
    report.AppendLine(line);
    return report.Save();
}

std::vector<FileKind> editorFileKinds();

std::vector<FileKind> fileKinds()
{
    std::vector<FileKind> kinds = editorFileKinds();
    for (FileKind& k : libraryFileKinds())
        kinds.push_back(std::move(k));
    return kinds;
}

std::vector<FileKind> editorFileKinds()
{
    return {
        {"sheet file", "blad.K01", [](const fs::path& p) { ASSERT_TRUE(saveSheet(p, {"oud"})); },
         [](const fs::path& p) {
             CVeskDoc doc;
             if (!doc.OnOpenDocument(CString(p.string())))
                 return false;
             auto obj = doc.MakeText("nieuw", 0x40);
             obj->m_pDocument = &doc;
             doc.m_objects[1].AddTail(obj.release());
             doc.SetModifiedFlag();
             return doc.OnSaveDocument(CString(p.string()).c_str()) != FALSE;
         },
         [](const fs::path& p) { return CVeskDoc().OnOpenDocument(CString(p.string())); }},
        {"library sheet", "dieren.ZVL",
         [](const fs::path& p) {
             CVeskDoc doc;
             ASSERT_TRUE(doc.OnNewDocument());
             ASSERT_TRUE(doc.SaveAsLibrary(CString(p.string())).ok());
         },
         [](const fs::path& p) {
             CVeskDoc doc;
             if (!doc.OnNewDocument())
                 return false;
             auto obj = doc.MakeText("kat", 0x40);
             obj->m_pDocument = &doc;
             doc.m_objects[0].AddTail(obj.release());
             return doc.SaveAsLibrary(CString(p.string())).ok();
         },
         [](const fs::path& p) { return CVeskDlib().OnOpenDocument(CString(p.string())); }},
        {"settings hive", "user.reg", [](const fs::path& p) { ASSERT_TRUE(hiveSet(p, "oud", 1)); },
         [](const fs::path& p) { return hiveSet(p, "nieuw", 2); },
         [](const fs::path& p) {
             ScriptedMessageBoxes boxes;
             bool found = false;
             Hive hive(p, "HKEY_CURRENT_USER");
             const bool read = hive
                                   .read([&](const RegNode& tree) {
                                       const RegNode* s = tree.findSub("Software");
                                       found = s && s->findSub("Vesk") && s->findSub("Vesk")->findValue("oud");
                                   })
                                   .ok();
             // A damaged hive is set aside with a message; a whole one is read quietly.
             return read && found && boxes.count() == 0;
         }},
        {"ini file", "Glarvin.ini",
         [](const fs::path& p) { ASSERT_TRUE(IniFile(p).WriteString("Algemeen", "Taal", "NL").ok()); },
         [](const fs::path& p) { return IniFile(p).WriteString("Map", "Pad", "C:\\Vesk").ok(); },
         [](const fs::path& p) { return IniFile(p).ReadString("Algemeen", "Taal") == "NL"; }},
        {"settings branch export", "kopie.reg",
         [](const fs::path& p) {
             ASSERT_TRUE(branchValue(1));
             ASSERT_TRUE(ExportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Kopie", p).ok());
             ASSERT_TRUE(branchValue(2));
         },
         [](const fs::path& p) { return ExportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Kopie", p).ok(); },
         // Reading the file back puts it into the branch; the branch is then set
         // back to what the next export expects.
         [](const fs::path& p) {
             return ImportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Kopie", p).ok() && branchValue(2);
         }},
        // Saving a set under another name takes its infrared codes along.
        {"infrared file of a set saved as", "doel.ir",
         [](const fs::path& p) { ASSERT_TRUE(copyIrFile(p, 1)); },
         [](const fs::path& p) { return copyIrFile(p, 2); },
         [](const fs::path& p) { return fs::file_size(p) == kIrTableSize; }},
        // The sheet report; users read it, so whole is all it must be.
        {"sheet report", "blad 1.txt", [](const fs::path& p) { ASSERT_TRUE(saveReport(p, "oud")); },
         [](const fs::path& p) { return saveReport(p, "nieuw"); },
         [](const fs::path& p) {
             const std::string text = readFile(p);
             return text.rfind("\t\tHollarin", 0) == 0 && text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
         }},
        {"whole file", "gegevens.bin",
         [](const fs::path& p) { ASSERT_TRUE(WriteFileAtomic(p, std::string(10000, 'o')).ok()); },
         [](const fs::path& p) { return WriteFileAtomic(p, std::string(20000, 'n')).ok(); },
         [](const fs::path& p) { return fs::file_size(p) == 10000 || fs::file_size(p) == 20000; }},
    };
}

// Counts the steps of a save and fails or ends it at a chosen one. A failed
// step stays failed, as a full disk stays full: a writer that tries again
// (on closing, say) fails again.
class StepFaults : public SaveFaults {
public:
    enum class Action { Count, Fail, Kill };
    StepFaults(Action action, int at) : action_(action), at_(at) {}
    int Before(SaveStep step) override
    {
        const int n = int(steps.size());
        steps.push_back(step);
        if (n < at_ || at_ < 0 || action_ == Action::Count)
            return 0;
        if (action_ == Action::Kill)
            ::raise(SIGKILL);
        return step == SaveStep::Write ? ENOSPC : EIO;
    }
    std::vector<SaveStep> steps;

private:
    Action action_;
    int at_;
};

class SaveCrashTest : public ::testing::Test {
protected:
    // Old and new bytes of a kind, and the steps its save takes.
    struct Versions {
        std::string oldBytes, newBytes;
        std::vector<SaveStep> steps;
    };
    Versions versions(const FileKind& k)
    {
        Versions v;
        const fs::path p = dir / k.fileName;
        k.writeOld(p);
        v.oldBytes = readFile(p);
        StepFaults count(StepFaults::Action::Count, -1);
        {
            ScopedSaveFaults installed(count);
            EXPECT_TRUE(k.saveNew(p)) << k.name;
        }
        v.newBytes = readFile(p);
        v.steps = count.steps;
        EXPECT_NE(v.oldBytes, v.newBytes) << k.name;
        return v;
    }
    // A save that writes more than one file (a backup first) renames the
    // target last.
    static size_t lastRename(const std::vector<SaveStep>& steps)
    {
        const auto it = std::find(steps.rbegin(), steps.rend(), SaveStep::Rename);
        return size_t(steps.rend() - it) - 1;
    }
    // Folders stay: some kinds keep the files they name in one.
    void restoreOld(const FileKind& k, const Versions& v)
    {
        for (const auto& e : fs::directory_iterator(dir))
            if (!e.is_directory())
                fs::remove(e.path());
        std::ofstream(dir / k.fileName, std::ios::binary) << v.oldBytes;
    }
    // Files beside the target that a failed save left behind.
    std::vector<std::string> leftovers(const FileKind& k)
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n != k.fileName && n.rfind(std::string(".") + k.fileName + ".", 0) == 0)
                out.push_back(n);
        }
        return out;
    }

    const vesk::test::ScopedTempDir scratch{"vesk-saves"};
    const fs::path dir = scratch.path();
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    ScriptedMessageBoxes boxes;
};

// Runs a save in a child process that is killed at step `at` (not at all when
// the save has fewer steps) and checks the child ended that way.
void saveInChildKilledAt(size_t at, size_t steps, const std::function<bool()>& save, const std::string& where)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StepFaults kill(StepFaults::Action::Kill, int(at));
        ScopedSaveFaults installed(kill);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (at < steps)
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where;
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
}

}  // namespace

TEST_F(SaveCrashTest, EverySaveEndsByRenamingAndSyncingTheFolder)
{
    for (const FileKind& k : fileKinds()) {
        const Versions v = versions(k);
        ASSERT_GE(v.steps.size(), 4u) << k.name;
        EXPECT_EQ(v.steps.front(), SaveStep::Write) << k.name;
        // The new file is on the disk before it replaces the old one, and the
        // folder after the rename, so that "saved" survives a power cut.
        const std::vector<SaveStep> tail(v.steps.end() - 4, v.steps.end());
        EXPECT_EQ(tail, (std::vector<SaveStep>{SaveStep::Sync, SaveStep::Close, SaveStep::Rename,
                                               SaveStep::SyncFolder}))
            << k.name;
        EXPECT_TRUE(k.readable(dir / k.fileName)) << k.name;
    }
}

TEST_F(SaveCrashTest, AFailureAtAnyStepLeavesTheOldFileAndIsReported)
{
    for (const FileKind& k : fileKinds()) {
        const Versions v = versions(k);
        for (size_t at = 0; at < v.steps.size(); ++at) {
            restoreOld(k, v);
            const std::string where = std::string(k.name) + ", step " + std::to_string(at) + " (" +
                                      SaveStepName(v.steps[at]) + ")";
            StepFaults fail(StepFaults::Action::Fail, int(at));
            bool saved = true;
            {
                ScopedSaveFaults installed(fail);
                saved = k.saveNew(dir / k.fileName);
            }
            EXPECT_FALSE(saved) << where;
            // Only a failure after the (last) rename has the new file in place.
            const bool renamed = at > lastRename(v.steps);
            EXPECT_EQ(readFile(dir / k.fileName), renamed ? v.newBytes : v.oldBytes) << where;
            EXPECT_TRUE(k.readable(dir / k.fileName)) << where;
            EXPECT_EQ(leftovers(k), std::vector<std::string>{}) << where;
        }
    }
}

TEST_F(SaveCrashTest, AProcessKilledAtAnyStepLeavesTheOldFileOrTheNewOneWhole)
{
    for (const FileKind& k : fileKinds()) {
        const Versions v = versions(k);
        // One kill at each step, and one that comes too late to stop the save.
        for (size_t at = 0; at <= v.steps.size(); ++at) {
            restoreOld(k, v);
            const std::string where = std::string(k.name) + ", killed at step " + std::to_string(at);
            ASSERT_NO_FATAL_FAILURE(
                saveInChildKilledAt(at, v.steps.size(), [&] { return k.saveNew(dir / k.fileName); }, where));
            // Killed before a step means that step never ran: the new file is
            // in place exactly when the rename came before the kill.
            EXPECT_EQ(readFile(dir / k.fileName), at > lastRename(v.steps) ? v.newBytes : v.oldBytes) << where;
            EXPECT_TRUE(k.readable(dir / k.fileName)) << where;
        }
    }
}

// A set in which every sheet changed, saved while the save fails or the
// process is killed at each step: every sheet file is then the old one or the
// new one, whole; the new one exactly when its rename came before.
TEST_F(SaveCrashTest, ASetSaveFailedOrKilledAtAnyStepLosesNoSheet)
{
    constexpr int kSheets = 3;
    const CString base((dir / "set").string());
    auto sheetPath = [&](int n) { return fs::path(SheetSetNames::SheetFile(base, n).str()); };
    for (int n = 1; n <= kSheets; ++n)
        ASSERT_TRUE(saveSheet(sheetPath(n), {"oud"}));
    std::vector<std::string> oldBytes, newBytes;
    for (int n = 1; n <= kSheets; ++n)
        oldBytes.push_back(readFile(sheetPath(n)));
    auto restoreOld = [&] {
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path());
        for (int n = 1; n <= kSheets; ++n)
            std::ofstream(sheetPath(n), std::ios::binary) << oldBytes[size_t(n - 1)];
    };
    // Opens the set, changes every sheet (a new text in cell 2) and saves it.
    auto saveChanged = [&] {
        vesk::sim::SheetListHost setHost;
        SheetSet set(setHost);
        // Each round opens the set afresh, as after starting the editor.
        app->m_nAantalBladen = 0;
        if (!set.OpenBladen(base) || set.Count() != kSheets)
            return false;
        for (const auto& d : setHost.docs) {
            auto obj = d->MakeText("nieuw", 0x40);
            obj->m_pDocument = d.get();
            d->m_objects[2].AddTail(obj.release());
            d->Changed();
        }
        return set.SaveBladen();
    };

    StepFaults count(StepFaults::Action::Count, -1);
    {
        ScopedSaveFaults installed(count);
        ASSERT_TRUE(saveChanged());
    }
    for (int n = 1; n <= kSheets; ++n) {
        newBytes.push_back(readFile(sheetPath(n)));
        ASSERT_NE(newBytes.back(), oldBytes[size_t(n - 1)]) << n;
    }
    // Each sheet synced before its rename; the folder once, after the last.
    const std::vector<SaveStep>& steps = count.steps;
    std::vector<size_t> renames;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == SaveStep::Rename)
            renames.push_back(i);
    ASSERT_EQ(renames.size(), size_t(kSheets));
    for (size_t r : renames) {
        ASSERT_GE(r, 2u);
        EXPECT_EQ(steps[r - 2], SaveStep::Sync);
        EXPECT_EQ(steps[r - 1], SaveStep::Close);
    }
    EXPECT_EQ(std::count(steps.begin(), steps.end(), SaveStep::Sync), kSheets);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), SaveStep::SyncFolder), 1);
    EXPECT_EQ(steps.back(), SaveStep::SyncFolder);

    auto check = [&](size_t at, const std::string& where) {
        for (int n = 1; n <= kSheets; ++n) {
            const bool renamed = at > renames[size_t(n - 1)];
            EXPECT_EQ(readFile(sheetPath(n)), renamed ? newBytes[size_t(n - 1)] : oldBytes[size_t(n - 1)])
                << where << ", sheet " << n;
            EXPECT_TRUE(CVeskDoc().OnOpenDocument(CString(sheetPath(n).string()))) << where << ", sheet " << n;
        }
    };
    for (size_t at = 0; at < steps.size(); ++at) {
        restoreOld();
        const std::string where = "failed at step " + std::to_string(at) + " (" + SaveStepName(steps[at]) + ")";
        StepFaults fail(StepFaults::Action::Fail, int(at));
        bool saved = true;
        {
            ScopedSaveFaults installed(fail);
            saved = saveChanged();
        }
        EXPECT_FALSE(saved) << where;
        check(at, where);
        // Nothing but the sheet files is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), kSheets) << where;
    }
    for (size_t at = 0; at <= steps.size(); ++at) {
        restoreOld();
        const std::string where = "killed at step " + std::to_string(at);
        ASSERT_NO_FATAL_FAILURE(saveInChildKilledAt(at, steps.size(), saveChanged, where));
        check(at, where);
    }
}
