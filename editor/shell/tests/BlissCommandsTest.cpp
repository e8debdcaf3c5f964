// The Bliss commands end to end: the built Bliss library and the sample
// Bliss data beside the programs, reached through the editor's menus.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CBliss.h"
#include "editor/adapters/CBlissNrDlg.h"
#include "editor/document/CDrawBliss.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/shell/StartupTimer.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Folders.h"
#include "platform/base/Paths.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Profile.h"
#include "platform/settings/SettingsPaths.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "samples/bliss/BlissWriter.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// Drives the Bliss menu commands of a running editor and checks what each leaves behind in the
// sheets, the profile, win.ini, the message boxes and the painted pixels. A test calls Start(),
// registers answers with a DialogRunner where a dialog will open, and then executes a command id.
// ID_BLISS_GEBRUIKEN is a toggle, so what it does depends on the state the previous step left, and
// the order of the steps matters. The application class lets a test swap the library file; the
// fixture adds lookup and pixel-counting helpers.
class BlissApp : public StandInApp {
public:
    std::filesystem::path BlissLibraryIn(const CString& folder) const override
    {
        // Read again at each call, so a test can change the library between two commands without
        // starting the editor anew.
        return library.empty() ? CVeskApp::BlissLibraryIn(folder) : library;
    }
    // Another library file in place of the Bliss library (empty: the real one).
    std::filesystem::path library;
};

class BlissCommandsTest : public EditorAppTest<BlissApp> {
protected:
    BlissCommandsTest() : EditorAppTest("vesk-bliss-set") {}
    // Bliss settings live in two places, and the folder is looked up in both. A value left in
    // either one would decide which folder a later test uses.
    void ClearSettings() override
    {
        (void)Profile(Profile::kEditorProfileName).DeleteProfileSection("bliss");
        (void)IniFile(WinIni()).EraseSection("bliss");
    }
    // The path has no extension: saving appends ".K01" for the first sheet, while OpenBladen takes
    // the bare base name.
    CString Base() const { return ToStoredPath(folder_ / "bliss"); }
    // Returns the first Bliss symbol in the cell, or null when it holds none. The pointer belongs
    // to that document's list, so look it up again after a set is closed and reopened.
    CDrawBliss* BlissIn(CVeskDoc* doc, int cell)
    {
        for (CDrawObj* obj : doc->m_objects[static_cast<std::size_t>(cell)])
            if (auto* b = dynamic_cast<CDrawBliss*>(obj))
                return b;
        return nullptr;
    }
    // Full opacity is required because a transparent pixel has grey value 0 and would otherwise
    // count as dark. The green used for a cell, (121, 242, 0), gives (121*11 + 242*16) / 32 = 162,
    // well above 60, so a coloured background is not counted.
    static bool Dark(QRgb p) { return qAlpha(p) == 255 && qGray(p) < 60; }
    static int DarkPixels(const QImage& shot)
    {
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += Dark(shot.pixel(x, y)) ? 1 : 0;
        return dark;
    }
    // Dark pixels inside the area of one colour (a coloured cell's symbol).
    static int DarkPixelsWithin(const QImage& shot, QRgb colour)
    {
        // The box starts inside out. If the colour does not occur, right and bottom stay -1, the
        // counting loops below do not run and the result is 0.
        int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
        // Masking with 0xFFFFFF drops the alpha byte, so only red, green and blue have to match.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // Everything in the bounding box is counted, not just pixels touching the colour, because
        // the symbol's own pixels are the ones that lack it.
        int dark = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                dark += Dark(shot.pixel(x, y)) ? 1 : 0;
        return dark;
    }

};

TEST_F(BlissCommandsTest, InsertBySearchSeeItDrawnSaveAndReopen)
{
    Start();
    const MenuResource* menu = AppResources().FindMenu(IDR_SHEETTYPE);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MenuHolds(menu->items, ID_BLISS_GEBRUIKEN, "Bliss &gebruiken"));
    EXPECT_TRUE(MenuHolds(menu->items, ID_MENU_INSERT_BLISS, "Invoegen Bliss symbool..."));
    EXPECT_TRUE(MenuHolds(menu->items, ID_KLEUR_BLISSVAK, "Kleur Blissvak..."));

    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    CVeskDoc* doc = Sheet(1);
    // The cell is selected by setting the fields directly, without a mouse click. CurrentCell()
    // turns them into the index shared by m_objects and m_kleur; the drawing window tests write
    // the same cell as 2 + 16 * 1 = 18.
    doc->m_nCurCol = 2;
    doc->m_nCurRow = 1;
    doc->m_nSelectionState = 1;
    const int cell = doc->CurrentCell();
    // Off: the Bliss commands that need the library stay off.
    EXPECT_FALSE(Enabled(ID_MENU_INSERT_BLISS));
    EXPECT_FALSE(Enabled(ID_BLISS_INSTELLINGEN));
    EXPECT_EQ(app.MainFrame()->QueryCommandState(ID_BLISS_GEBRUIKEN).m_nCheck, 0);

    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bBlissInUse) << boxes.lastText().ToUtf8();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(app.MainFrame()->QueryCommandState(ID_BLISS_GEBRUIKEN).m_nCheck, 1);
    EXPECT_EQ(app.m_strBlissVersion, "1.0.2.0");
    EXPECT_EQ(app.Profile().GetProfileString("bliss", "active", ""), "YES");
    ASSERT_NE(app.BlissHolder(), nullptr);
    EXPECT_GE(app.BlissHolder()->m_words.size(), 1000u);
    EXPECT_TRUE(Enabled(ID_MENU_INSERT_BLISS));
    // The number is asked from the loaded data instead of being fixed here, so the later checks
    // hold whatever number the word has.
    const int huis = app.BlissHolder()->GetBlissNr("huis");
    ASSERT_GT(huis, 0);

    // The baseline: dark pixels the sheet already has must not pass for a drawn symbol.
    const int darkBefore = DarkPixels(Shot(doc, "bliss-sheet-before.png"));
    {
        // The answer has to be registered before the command, because the dialog runs inside
        // ExecuteCommand. The block ends this runner before the next one is made.
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_NR, [](CDialog& d) {
            UserTypes(d, IDC_BLISS_WOORD, "Huis");
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_MENU_INSERT_BLISS));
        EXPECT_TRUE(runner.problems().empty());
    }
    CDrawBliss* bliss = BlissIn(doc, cell);
    ASSERT_NE(bliss, nullptr);
    // "Huis" was typed with a capital; the symbol carries the word as the list spells it.
    EXPECT_EQ(bliss->m_nBlissNr, huis);
    EXPECT_EQ(bliss->m_strWord, "huis");
    EXPECT_EQ(bliss->m_nFlags & 3, 2);   // centred, the default of a new symbol
    EXPECT_EQ(app.Sheet().m_nBlissCount, 1);
    // Cleared first, so that finding it true afterwards proves that this paint drew the symbol.
    symbolObjectState().blissDrawn = false;
    EXPECT_GT(DarkPixels(Shot(doc, "bliss-sheet-with-symbol.png")), darkBefore + 20);
    EXPECT_TRUE(symbolObjectState().blissDrawn);

    {
        DialogRunner runner;
        // The checks sit inside the callback because the controls can be read only while the
        // dialog is open.
        runner.OnDialog(IDD_BLISS_INFO, [](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_STANDAARD), "800");
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_IN_BLADEN), "1");
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_STAAT), "Goed");
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_VERSIE), "1.0.2.0");
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_POSITIE), "Midden");
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_VET), "Nee");
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_INFO));
        // Without this, a dialog that never opened would let the test pass with none of the
        // callback's checks run.
        EXPECT_EQ(runner.ranTemplates(), std::vector<UINT>{IDD_BLISS_INFO});
    }
    {
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_KLEUR, [](CDialog& d) {
            UserClicks(d, IDC_BLISS_GROEN);
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_KLEUR_BLISSVAK));
    }
    // The colour is stored as 0x00BBGGRR: 0x79 is red 121, 0xF2 is green 242 and blue is 0. This
    // is the qRgb(121, 242, 0) searched for after reopening.
    EXPECT_EQ(doc->m_kleur[static_cast<std::size_t>(cell)].m_crColour, 0x00F279u);

    // Bliss cannot be switched off while a sheet holds a Bliss symbol.
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    // The command counts as executed even when it refuses, so the refusal has to be read from the
    // flag and the message box.
    EXPECT_TRUE(app.Sheet().m_bBlissInUse);
    EXPECT_EQ(boxes.lastText(), CString("Bliss gebruik kan niet worden uitgezet.\n\nBliss wordt gebruikt !"));

    ASSERT_TRUE(app.Bladen().SaveBladenAs(Base() + ".K01"));
    ASSERT_TRUE(app.CloseBladen());
    ASSERT_TRUE(app.OpenBladen(Base()));
    // Closing the set ended the earlier documents; doc and bliss must not be used from here on.
    CVeskDoc* again = Sheet(1);
    CDrawBliss* reopened = BlissIn(again, cell);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_nBlissNr, huis);
    EXPECT_EQ(reopened->m_strWord, "huis");
    EXPECT_EQ(again->m_kleur[static_cast<std::size_t>(cell)].m_crColour, 0x00F279u);
    symbolObjectState().blissDrawn = false;
    // The reopened cell is green with the symbol drawn in it.
    EXPECT_GT(DarkPixelsWithin(Shot(again, "bliss-sheet-reopened.png"), qRgb(121, 242, 0)), 20);
    EXPECT_TRUE(symbolObjectState().blissDrawn);
}

TEST_F(BlissCommandsTest, StartsWithBlissOnWhenTheProfileSaysSo)
{
    // Written before Start(), since these values are picked up at start-up. No scale is written,
    // so the 100 checked below is the default.
    ASSERT_TRUE(Profile(Profile::kEditorProfileName).WriteProfileString("bliss", "active", "YES").ok());
    ASSERT_TRUE(Profile(Profile::kEditorProfileName).WriteProfileString("bliss", "pen", "THICK").ok());
    Start();
    EXPECT_TRUE(app.Sheet().m_bBlissInUse);
    EXPECT_NE(app.Sheet().m_pBliss, nullptr);
    EXPECT_TRUE(app.m_bThickPen);
    EXPECT_EQ(app.Sheet().m_nBlissScale, 100);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(BlissCommandsTest, SettingsChangeScaleAndPenAndMarkTheSheets)
{
    Start();
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bBlissInUse);
    // A new sheet may already count as modified; clearing the flag ties the later check to the
    // settings dialog.
    Sheet(1)->SetModifiedFlag(FALSE);
    DialogRunner runner;
    runner.OnDialog(IDD_BLISS_INST, [](CDialog& d) {
        UserClicks(d, IDC_BLISS_EXTRA_VET);
        UserTypes(d, IDC_BLISS_SCHAAL_EDIT, "80");
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_INSTELLINGEN));
    EXPECT_EQ(app.Sheet().m_nBlissScale, 80);
    // The pen choice is held in three places that must agree: the application, the state the
    // symbols are drawn from, and the profile for the next start.
    EXPECT_TRUE(app.m_bThickPen);
    EXPECT_TRUE(symbolObjectState().blissThickPen);
    EXPECT_EQ(app.Profile().GetProfileString("bliss", "pen", ""), "THICK");
    EXPECT_TRUE(Sheet(1)->IsModified());

    // Without symbols in the sheets Bliss switches off, and stays off at the next start.
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bBlissInUse);
    EXPECT_EQ(app.BlissHolder(), nullptr);
    EXPECT_EQ(app.Profile().GetProfileString("bliss", "active", ""), "NO");
    EXPECT_FALSE(Enabled(ID_BLISS_INSTELLINGEN));
}

TEST_F(BlissCommandsTest, AWrongOrMissingLibraryLeavesBlissOffWithTheMessages)
{
    struct Case {
        const char* name;
        std::filesystem::path library;
        std::vector<std::string> messages;   // the start of each box's text
    };
    // A file with the wrong version gives two boxes, the version first and then the folder; a file
    // that does not exist gives only the folder box.
    const Case cases[] = {
        {"another version", SHELL_STAMPED_LIBRARY,
         {"De versie van het bliss programma is niet correct.\n\n\nVersie moet zijn: 1.0.2.0 , versie is: 10.0.3.100.",
          "Geen (of verkeerde) Bliss bestanden gevonden in map:\n"}},
        {"no version and no exports", SHELL_PLAIN_LIBRARY,
         {"De versie van het bliss programma is niet correct.\n\n\nVersie moet zijn: 1.0.2.0 , versie is: .",
          "Geen (of verkeerde) Bliss bestanden gevonden in map:\n"}},
        {"no library", "/nergens/libquillet32.so", {"Geen (of verkeerde) Bliss bestanden gevonden in map:\n"}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.library = c.library;
        // The recorded boxes pile up over the cases, so each case looks only at those after this
        // count.
        const std::size_t before = boxes.count();
        // Every case ends with Bliss off, so the same toggle is an attempt to switch on each time.
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
        EXPECT_FALSE(app.Sheet().m_bBlissInUse);
        EXPECT_EQ(app.BlissHolder(), nullptr);
        ASSERT_EQ(boxes.count() - before, c.messages.size());
        // Only the start is compared, because the folder message goes on with a path that differs
        // per machine.
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(boxes.shown()[before + i].text.Left(static_cast<int>(c.messages[i].size())).str(), c.messages[i]);
        EXPECT_EQ(app.Profile().GetProfileString("bliss", "active", ""), "NO");
        EXPECT_FALSE(Enabled(ID_BLISS_INSTELLINGEN));
    }
}

TEST_F(BlissCommandsTest, TheFolderComesFromWinIniThenTheProfileThenTheDefault)
{
    Start();
    // Nothing configured: the default folder goes to the profile; win.ini stays empty.
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bBlissInUse);
    EXPECT_EQ(app.Profile().GetProfileString("bliss", "blisspath", ""), app.DefaultBlissFolder());
    EXPECT_EQ(IniFile(WinIni()).ReadString("bliss", "blisspath"), "");
    // Bliss has to go off first: the folder is looked up when it is switched on.
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));   // off again
    ASSERT_FALSE(app.Sheet().m_bBlissInUse);

    // A folder in win.ini is taken as it is and left as it was.
    const CString configured = ToStoredPath(folder_);
    ASSERT_TRUE(IniFile(WinIni()).WriteString("bliss", "blisspath", configured).ok());
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    EXPECT_TRUE(app.Sheet().m_bBlissInUse);
    // Written in lower case and read in upper case: section and key names are matched without
    // regard to case.
    EXPECT_EQ(IniFile(WinIni()).ReadString("BLISS", "BLISSPATH"), configured);
    // Still the value from the first switch-on; the win.ini folder is not copied to the profile.
    EXPECT_EQ(app.Profile().GetProfileString("bliss", "blisspath", ""), app.DefaultBlissFolder());
}

TEST_F(BlissCommandsTest, AKeptFolderThatIsGoneGivesWayToTheFolderUsed)
{
    // A folder stored by an editor started elsewhere: the library and data
    // installed with the suite are loaded, and that folder is kept and shown.
    Start();
    // This test does not create the folder, so the stored path leads nowhere.
    ASSERT_TRUE(app.Profile().WriteProfileString("bliss", "blisspath", ToStoredPath(folder_ / "elders" / "bliss")).ok());
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bBlissInUse);
    EXPECT_EQ(app.DefaultBlissFolder(), ToStoredPath(SharedDataFolder()));
    EXPECT_EQ(app.Profile().GetProfileString("bliss", "blisspath", ""), app.DefaultBlissFolder());
}

TEST_F(BlissCommandsTest, BlissNeedsAThousandWords)
{
    // The library stays loaded through this handle, so that its data can be
    // switched between two small sets of words.
    void* library = dlopen(app.BlissLibraryIn("").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    // The function belongs to the same loaded copy the editor uses, because a second dlopen of one
    // file only raises its reference count.
    const auto reload = reinterpret_cast<std::int32_t (*)()>(dlsym(library, "ReloadDBFiles"));
    ASSERT_NE(reload, nullptr);
    auto useWords = [&](int count) {
        const std::filesystem::path data = folder_ / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // One symbol more than the words wanted: useWords(1000) builds 1001 symbols, of which the
        // bracketed one is not listed. That leaves 1000 words against a standard count of 1001.
        bliss_writer::SetBuilder b(count + 1, 0);
        for (int i = 1; i <= count; ++i)
            b.AddSymbol(i, "woord " + std::to_string(i), {{4, 100, 100, 256, 0, 0, 200, 0, 0}});
        // A word in brackets is not listed.
        b.AddSymbol(count + 1, "(haakje)", {});
        const auto f = b.Build();
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before reload() reads them.
        for (const auto& [name, bytes] : {std::pair{"BLISS.TBL", &f.tbl}, {"BLISS.SYM", &f.sym}, {"BLISS.WRD", &f.wrd}})
            std::ofstream(data / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        std::ofstream(data / "BLISS.FNT") << "#65;L0,0,32,128\n";
        ASSERT_TRUE(IniFile(WinIni()).WriteString("BLISS", "BLISSPATH", ToStoredPath(data)).ok());
        // A failing ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(reload(), 1);
    };
    Start();
    useWords(999);
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bBlissInUse);
    EXPECT_EQ(boxes.lastText().Left(21), CString("Geen (of verkeerde) B"));
    // The refusal at 999 left Bliss off, so the next toggle tries to switch on again, now exactly
    // at the limit.
    useWords(1000);
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_BLISS_GEBRUIKEN));
    EXPECT_TRUE(app.Sheet().m_bBlissInUse);
    ASSERT_NE(app.BlissHolder(), nullptr);
    EXPECT_EQ(app.BlissHolder()->m_words.size(), 1000u);
    EXPECT_EQ(symbolObjectState().blissStandardCount, 1001);

    // The order matters: the editor lets go of the library, the folder setting goes, and only then
    // does reload() return to the sample data. The handle is closed last, since reload points into
    // the library.
    app.UnloadBliss();
    (void)IniFile(WinIni()).EraseSection("BLISS");
    EXPECT_EQ(reload(), 1);   // the sample data beside the programs again
    dlclose(library);
}

}  // namespace
