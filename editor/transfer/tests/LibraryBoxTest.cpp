// The library box in idle time, on a started editor with the sample set open:
// hidden without sheets, its title out while the list is down and back when
// nothing was chosen, a chosen library sheet opened when the list closes on it
// (the library sheets closed first), and the file kinds set back each time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/shell/CLibraryToolBar.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DocTemplate.h"
#include "testing/ScopedTempDir.h"
#include "testing/SheetSetCopy.h"

using namespace vesk;

namespace {

class LibraryApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    void OpenLibrarySheet(const CString& path) override { opened.push_back(path.str()); }
    std::vector<std::string> opened;
};

class LibraryBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Dieren.ZVL", "eten.zvl"})
            std::ofstream(folder / name) << "x";
        (void)Profile(Profile::kEditorProfileName).WriteProfileString("Default", "libpathCW", folder.string());
        EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        app.SetCommandLine({sample.base()});
        ASSERT_TRUE(app.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app.MainFrame()->ShowWindow(SW_SHOW);
        combo = app.MainFrame()->m_wndToolBar.Combo();
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 3);
    }
    void TearDown() override
    {
        CloseEditor(app);
        (void)Profile(Profile::kEditorProfileName).DeleteProfileEntry("Default", "libpathCW");
    }
    void idle()
    {
        app.OnIdle(1);
        QCoreApplication::processEvents();
    }

    const vesk::test::ScopedTempDir scratch{"vesk-libbox"};
    const std::filesystem::path folder = scratch.path();
    const vesk::test::SheetSetCopy sample{VESK_SAMPLE_SET};
    ScriptedMessageBoxes boxes;
    LibraryApp app;
    CComboBox* combo = nullptr;
};

TEST_F(LibraryBoxTest, TitleLeavesWhileTheListIsDownAndComesBackWithoutAChoice)
{
    idle();
    EXPECT_TRUE(combo->IsWindowVisible());
    combo->ShowDropDown(TRUE);
    idle();
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetLBText(0), "Dieren");
    combo->SetCurSel(-1);
    combo->ShowDropDown(FALSE);
    idle();
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetLBText(0), "= Bibliotheek =");
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(app.opened.empty());

    // Without sheets the box is away.
    const int sheets = app.Sheet().m_nAantalBladen;
    app.Sheet().m_nAantalBladen = 0;
    idle();
    EXPECT_FALSE(combo->IsWindowVisible());
    app.Sheet().m_nAantalBladen = sheets;
    idle();
    EXPECT_TRUE(combo->IsWindowVisible());
}

TEST_F(LibraryBoxTest, AChosenLibraryOpensWhenTheListClosesOnIt)
{
    // The title itself opens nothing.
    combo->ShowDropDown(TRUE);
    idle();
    combo->InsertString(0, "= Bibliotheek =");
    combo->SetCurSel(0);
    combo->ShowDropDown(FALSE);
    idle();
    EXPECT_TRUE(app.opened.empty());

    combo->ShowDropDown(TRUE);
    idle();
    combo->SetCurSel(combo->FindStringExact(-1, "Dieren"));
    combo->ShowDropDown(FALSE);
    idle();
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_NE(app.opened[0].find("Dieren.zvl"), std::string::npos) << app.opened[0];
    EXPECT_EQ(app.m_strChosenLibrary, "Dieren");
    EXPECT_FALSE(app.Sheet().m_bLibrarySwitch);
    // The box shows the library chosen, and later idle calls leave it be.
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "Dieren");
    idle();
    idle();
    EXPECT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "Dieren");

    // A selection made without the list dropping down opens nothing.
    combo->SetCurSel(combo->FindStringExact(-1, "eten"));
    idle();
    EXPECT_EQ(app.opened.size(), 1u);
}

TEST_F(LibraryBoxTest, AChosenFileThatIsGoneClosesTheLibrarySheets)
{
    CDocTemplate* library = app.LibraryTemplate();
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library->OpenDocumentFile(nullptr, FALSE), nullptr);
    ASSERT_EQ(library->Documents().size(), 1u);
    // Removed since the box was filled: the library sheets close, nothing opens.
    std::filesystem::remove(folder / "eten.zvl");
    combo->ShowDropDown(TRUE);
    idle();
    combo->SetCurSel(combo->FindStringExact(-1, "eten"));
    combo->ShowDropDown(FALSE);
    idle();
    EXPECT_TRUE(app.opened.empty());
    EXPECT_TRUE(library->Documents().empty());
    EXPECT_EQ(app.m_strChosenLibrary, "eten");
}

TEST_F(LibraryBoxTest, TheFileKindsGoBackOnEveryIdleCall)
{
    for (int sheets : {app.Sheet().m_nAantalBladen, 0}) {
        app.Sheet().m_nAantalBladen = sheets;
        app.Sheet().m_nFileVersion = 3;
        app.Sheet().m_nLibraryFileVersion = 5;
        idle();
        EXPECT_EQ(app.Sheet().m_nFileVersion, 7) << sheets << " sheets";
        EXPECT_EQ(app.Sheet().m_nLibraryFileVersion, 7) << sheets << " sheets";
    }
}

}  // namespace
