// The editor's main road, the way a user takes it: start the editor, open a
// sheet set, change sheets, save, close, reopen. What must survive is judged
// through the sheet files themselves.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/ScopedTempDir.h"
#include "testing/SheetSetCopy.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

// The editor as a user starts it, less the device probes.
class E2eApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where two files' bytes first differ, for a readable failure; empty when equal.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return {};
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i) + (i < a.size() && i < b.size() ? " (" + std::to_string(static_cast<unsigned char>(a[i])) + " and " + std::to_string(static_cast<unsigned char>(b[i])) + ")" : "");
}

// A sheet file's change counter: the 16-bit little-endian field after the
// header's display rows.
constexpr std::size_t kChangeCounterAt = 28;
int ChangeCounter(const std::string& sheet)
{
    if (sheet.size() < kChangeCounterAt + 2)
        return -1;
    return static_cast<unsigned char>(sheet[kChangeCounterAt]) |
           static_cast<unsigned char>(sheet[kChangeCounterAt + 1]) << 8;
}
std::string WithoutChangeCounter(std::string sheet)
{
    if (sheet.size() >= kChangeCounterAt + 2)
        sheet[kChangeCounterAt] = sheet[kChangeCounterAt + 1] = 0;
    return sheet;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // The lock beside an open set is none of its files (the set-lock tests check it).
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".Locked")
            files[entry.path().filename().string()] = Bytes(entry.path());
    return files;
}

// What differs between two folder snapshots, file by file; empty when none.
std::string Differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
{
    std::string out;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end())
            out += name + ": only in the first; ";
        else if (const std::string d = FirstDifference(bytes, other->second); !d.empty())
            out += name + ": " + d + "; ";
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            out += name + ": only in the second; ";
    return out;
}

class EditorRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(VESK_SAMPLE_SET ".K01")) << "the build writes the sample set first";
        // The sample set under a name of our own.
        vesk::test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "rondje");
        EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        ASSERT_TRUE(app_.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app_.MainFrame()->MoveWindow(0, 0, 1024, 768);
        app_.MainFrame()->ShowWindow(SW_SHOW);
        Settle();
    }
    void TearDown() override { CloseEditor(app_); }
    // Lets the editor do what it does between user actions: idle work, menu
    // states, painting.
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            app_.OnIdle(0);
            app_.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }
    CVeskDoc* Sheet(int n)
    {
        const auto& docs = app_.SheetTemplate()->Documents();
        return n >= 1 && static_cast<size_t>(n) <= docs.size() ? dynamic_cast<CVeskDoc*>(docs[static_cast<size_t>(n - 1)])
                                                               : nullptr;
    }
    void OpenSet()
    {
        ASSERT_TRUE(app_.OpenBladen(Base()));
        Settle();
        ASSERT_EQ(app_.Sheet().m_nAantalBladen, 3);
        ASSERT_EQ(app_.SheetTemplate()->Documents().size(), 3u);
    }
    // Marks every sheet changed so that a save writes them all.
    void TouchAll()
    {
        for (int n = 1; n <= 3; ++n)
            Sheet(n)->SetModifiedFlag(TRUE);
    }
    CString Base() const { return ToStoredPath(folder_ / "rondje"); }

    const vesk::test::ScopedTempDir scratch_{"vesk-e2e"};
    const fs::path folder_ = scratch_.path();
    E2eApp app_;
    ScriptedMessageBoxes boxes_;
};

// A text placed in an empty cell and a cell given a new function survive
// save, close and reopen; the unchanged sheet is written back as it was read,
// and writing the reopened set again gives the same bytes.
TEST_F(EditorRoundTrip, ChangesSurviveSaveCloseReopenAndFilesAreStable)
{
    const auto original = Snapshot(folder_);
    OpenSet();

    // Sheet 2: a text object in the last cell; sheet 3: cell 0, a link to
    // sheet 1, becomes a cell that speaks its text.
    constexpr int kTextCell = CVeskDoc::kCells - 1;
    CVeskDoc& two = *Sheet(2);
    ASSERT_TRUE(two.m_objects[kTextCell].IsEmpty());
    two.m_nCurCol = kTextCell % CVeskDoc::kMaxGrid;
    two.m_nCurRow = kTextCell / CVeskDoc::kMaxGrid;
    auto text = two.MakeText(CString::FromUtf8("Wij gaan naar café Ôlijf"), 0);
    text->m_pDocument = &two;
    two.Add(text.release());
    two.SetModifiedFlag(TRUE);
    CVeskDoc& three = *Sheet(3);
    three.SetVakSpecial(0, static_cast<std::int32_t>(CellType::Speak), 0x20, CString::FromUtf8("Tot straks"));
    three.SetModifiedFlag(TRUE);

    ASSERT_TRUE(app_.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    Settle();
    EXPECT_FALSE(app_.Bladen().AnyBladModified());
    const auto saved = Snapshot(folder_);
    ASSERT_EQ(saved.size(), original.size()) << "a save adds or drops no file";
    EXPECT_EQ(FirstDifference(saved.at("rondje.K01"), original.at("rondje.K01")), "") << "an unchanged sheet is not rewritten differently";
    EXPECT_NE(saved.at("rondje.K02"), original.at("rondje.K02"));
    EXPECT_NE(saved.at("rondje.K03"), original.at("rondje.K03"));

    ASSERT_TRUE(app_.MainFrame()->ExecuteCommand(ID_FILE_CLOSE));
    Settle();
    EXPECT_EQ(app_.Sheet().m_nAantalBladen, 0);
    EXPECT_TRUE(app_.SheetTemplate()->Documents().empty());
    EXPECT_EQ(Differences(Snapshot(folder_), saved), "") << "closing a saved set writes nothing";

    OpenSet();
    const CDrawObjList& cell = Sheet(2)->m_objects[kTextCell];
    ASSERT_EQ(cell.GetCount(), 1);
    const auto* reread = dynamic_cast<const CDrawText*>(cell.GetHead());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->m_captionText.ToUtf8(), "Wij gaan naar café Ôlijf");
    EXPECT_EQ(Sheet(3)->m_vak[0].m_nType, static_cast<std::int32_t>(CellType::Speak));
    EXPECT_EQ(Sheet(3)->m_vak[0].m_strText.ToUtf8(), "Tot straks");

    // Every sheet written again from what was read: the same bytes.
    TouchAll();
    ASSERT_TRUE(app_.SaveBladen());
    EXPECT_EQ(Differences(Snapshot(folder_), saved), "");
    ASSERT_TRUE(app_.CloseBladen());
    for (const auto& b : boxes_.shown())
        EXPECT_GE(b.text.Find("Fout:"), 0) << "only the sheet checks may speak: " << b.text.ToUtf8();
}

// Save As to a fresh name in another folder, close, and reopen that name:
// the copy holds the same sheets as the set it came from, byte for byte, and
// the source set is left alone.
TEST_F(EditorRoundTrip, SaveAsCopyReopensAsTheSameSheets)
{
    OpenSet();
    Sheet(1)->m_vak[3].m_strText = CString::FromUtf8("veranderd vóór opslaan als");
    Sheet(1)->SetModifiedFlag(TRUE);
    const auto before = Snapshot(folder_);

    const fs::path other = folder_ / "kopie";
    fs::create_directories(other);
    ASSERT_TRUE(app_.Bladen().SaveBladenAs(ToStoredPath(other / "tweede.K01")));
    Settle();
    EXPECT_EQ(app_.Bladen().BaseName(), ToStoredPath(other / "tweede"));
    ASSERT_TRUE(app_.CloseBladen());
    // The first set's files are as they were before Save As.
    auto now = Snapshot(folder_);
    EXPECT_EQ(Differences(now, before), "");
    const auto copy = Snapshot(other);
    ASSERT_EQ(copy.size(), 3u);

    ASSERT_TRUE(app_.OpenBladen(ToStoredPath(other / "tweede")));
    Settle();
    ASSERT_EQ(app_.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(Sheet(1)->m_vak[3].m_strText.ToUtf8(), "veranderd vóór opslaan als");
    // Sheets 2 and 3 were not changed: their copies equal the originals but
    // for the change counter, raised once by taking the new name.
    for (const char* n : {"2", "3"}) {
        const std::string& copied = copy.at(std::string("tweede.K0") + n);
        const std::string& original = before.at(std::string("rondje.K0") + n);
        EXPECT_EQ(FirstDifference(WithoutChangeCounter(copied), WithoutChangeCounter(original)), "") << "sheet " << n;
        EXPECT_EQ(ChangeCounter(copied), ChangeCounter(original) + 1) << "sheet " << n;
    }
    TouchAll();
    ASSERT_TRUE(app_.SaveBladen());
    EXPECT_EQ(Differences(Snapshot(other), copy), "");
    ASSERT_TRUE(app_.CloseBladen());
}

}  // namespace
