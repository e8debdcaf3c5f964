// "Glarvin informatie" shows the folders the symbol-database library uses: the
// one it was loaded from, and the databases folder as the library resolved it
// at its start, Glarvin.ini's own BasePath included. A loaded library stays in
// its process, so each configuration starts the editor in a child of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/adapters/GlarvinDialogTemplates.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "testing/InChild.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace editor_ids;
namespace fs = std::filesystem;

namespace {

struct Folders {
    std::string library;
    std::string databases;
};

// Starts the editor, switches the library on and reads the two folder fields
// of the information dialog, opened through the menu command.
Folders ShownFolders()
{
    EnsureUiApplication();
    startup_timer::Reset();
    CSplashWnd::Enable(false);
    ScriptedMessageBoxes boxes;
    StandInApp app;
    Folders shown;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    EXPECT_TRUE(app.Sheet().m_bGlarvinInUse) << boxes.lastText().ToUtf8();
    {
        DialogRunner runner;
        runner.OnDialog(IDD_GLARVIN_INFO, [&](CDialog& d) {
            shown.library = d.GetDlgItemText(IDC_GLARVIN_INFO_PAD_DLL).str();
            shown.databases = d.GetDlgItemText(IDC_GLARVIN_INFO_PAD_DATABASES).str();
            UserClicks(d, IDOK);
        });
        EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_INFORMATIE));
        EXPECT_EQ(runner.ranTemplates(), std::vector<UINT>{IDD_GLARVIN_INFO});
    }
    CloseEditor(app);
    app.UnloadGlarvin();
    return shown;
}

class GlarvinFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder_ / "databases");
        // The sample configuration beside the programs, as the user's own file.
        std::ifstream in(fs::path(GLARVIN32_DIR) / "Glarvin.ini", std::ios::binary);
        ASSERT_TRUE(in);
        std::ostringstream text;
        text << in.rdbuf();
        sample_ = text.str();
    }
    void TearDown() override { clear(); }
    static void clear()
    {
        (void)Profile(Profile::kEditorProfileName).DeleteProfileSection("glarvin");
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }
    // A fresh start: the library off, and the user's Glarvin.ini with extra appended.
    void configure(const std::string& extra)
    {
        clear();
        std::ofstream(folder_ / "Glarvin.ini", std::ios::binary) << sample_ << extra;
        auto key = RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin");
        ASSERT_TRUE(key.ok());
        ASSERT_TRUE(key->SetString("DatabaseList", ToStoredPath(folder_ / "Glarvin.ini")).ok());
    }

    const vesk::test::ScopedTempDir scratch_{"vesk-glarvin-folders"};
    const fs::path folder_ = scratch_.path();
    std::string sample_;
};

TEST_F(GlarvinFoldersTest, TheDialogShowsTheFoldersTheLibraryUses)
{
    const std::string library = ToStoredPath(fs::path(GLARVIN32_DIR)).str();
    const struct {
        const char* name;
        std::string extra;      // appended to Glarvin.ini
        std::string databases;  // the folder shown
    } cases[] = {
        // Nothing configured: the databases installed with the suite, beside the programs here.
        {"without a BasePath", "", library + "/"},
        {"with Glarvin.ini's own BasePath",
         "[Preferences]\r\nBasePath=" + ToStoredPath(folder_ / "databases").str() + "/\r\n",
         ToStoredPath(folder_ / "databases").str() + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.extra);
        sim::inChild([&] {
            const Folders shown = ShownFolders();
            EXPECT_EQ(shown.library, library);
            EXPECT_EQ(shown.databases, c.databases);
        });
    }
}

}  // namespace
