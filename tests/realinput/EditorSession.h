#pragma once
// The editor started on a display of its own, on a copy of the sample set in
// the display's output folder, for one group of real-input tests: the program
// is started once per group (SetUpTestSuite) and its saved files are read
// back with the document code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawGlarvinZav.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "testing/SheetSetCopy.h"
#include "testing/realinput/RealInput.h"

namespace realinput {

// What a user sees of the editor: the main window, its sheets and the views in them.
struct Editor {
    Editor(const std::string& group, const std::function<void(const std::filesystem::path& home, const std::filesystem::path& set)>& before = {},
           const std::string& windowManager = "openbox")
        : display(group, 1280, 1024, windowManager)
    {
        namespace fs = std::filesystem;
        folder = display.OutputDir() / "set";
        fs::create_directories(folder);
        vesk::test::CopySheetSet(VESK_SAMPLE_SET, folder / "set");
        home = display.OutputDir() / "editor-home";
        if (before)
            before(home, folder);
        program = std::make_unique<Program>(display, ProgramPath("VeskColor"), std::vector<std::string>{(folder / "set").string()},
                                            "editor");
        // The start is over when the first sheet shows and the splash window
        // has gone: its going moves the activation, which would cut into a drag.
        program->WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 1")}), "the first sheet");
        WaitUntil([&] { return !program->Running() || !program->Find(OfView("CSplashWnd")); });
    }
    std::filesystem::path File(int n) const { return folder / ("set.K0" + std::to_string(n)); }

    Display display;
    std::filesystem::path folder, home;
    std::unique_ptr<Program> program;
};

// A group of tests sharing one editor: the group's SetUpTestSuite starts it
// in editor_, and it ends after the group's last test. Each case starts from a
// running editor with nothing left open: it is started again when a case
// ended it or failed, and a case that needs the editor as it comes up on the
// fixture asks for Fresh().
template <class Group>
class EditorGroup : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        delete editor_;
        editor_ = nullptr;
        used_ = restart_ = false;
    }
    void SetUp() override
    {
        if (editor_ && (restart_ || !editor_->program->Running()))
            Restart();
        ASSERT_TRUE(editor_->display.Ready());
        ASSERT_TRUE(editor_->program->Started());
    }
    void TearDown() override
    {
        used_ = true;
        restart_ = restart_ || HasFailure();
    }
    // The editor as it comes up on the group's fixture, not after another case.
    void Fresh()
    {
        if (used_)
            Restart();
        ASSERT_TRUE(editor_->display.Ready());
        ASSERT_TRUE(editor_->program->Started());
    }
    static void Restart()
    {
        delete editor_;
        editor_ = nullptr;
        // The group's own start, which its class keeps to itself.
        struct Start : Group {
            using Group::SetUpTestSuite;
        };
        Start::SetUpTestSuite();
        used_ = restart_ = false;
    }

    Display& D() { return editor_->display; }
    Program& P() { return *editor_->program; }
    void ExpectPointerFree(const char* after)
    {
        EXPECT_TRUE(WaitUntil([&] { return D().PointerFree(); }, std::chrono::seconds(5)))
            << "after " << after << " another program cannot take the pointer: it is still grabbed";
    }

    static inline Editor* editor_ = nullptr;
    static inline bool used_ = false, restart_ = false;
};

// Commands and controls of the editor chosen by number.
constexpr int kSave = 57603;            // "Opslaan"
constexpr int kClearSelection = 57632;  // "Verwijder de selectie"
constexpr int kExit = 57665;            // "Afsluiten"
constexpr int kInsertGlarvin = 32896;   // "Invoegen Glarvin symbool..." in the Vak menu
constexpr int kLibraryBox = 170;
// The display bar's "Toon alles" and "Toon naast elkaar".
constexpr int kShowAll = 129, kShowSideBySide = 130;

// An item whose text holds the part given.
inline Match TextHas(const std::string& part)
{
    return [part](const Item& i) { return i.text.find(part) != std::string::npos; };
}

// An item of the object name given.
inline Match Named(const std::string& name)
{
    return [name](const Item& i) { return i.name == name; };
}

// Screen points of a sheet view's cells and of a drawing view's units, from
// the views' mappings: the 640 x 480 sheet (and the 640 x 480 drawing centred
// on its origin, y upward) drawn at 16 / k pixels per unit, where
// k = max(10240 / width + 1, 7680 / height + 1) of the client area.
inline int ScaleDivisor(const Item& client) { return std::max(10240 / client.w + 1, 7680 / client.h + 1); }
inline Point CellCentre(const Item& client, const BladInstellingen& b, int column, int row)
{
    const int k = ScaleDivisor(client);
    const int w = 640 / b.columns, h = 480 / b.rows;
    const int r = row + b.FirstRow();
    return {client.x + (column * w + w / 2) * 16 / k, client.y + (r * h + h / 2) * 16 / k};
}
inline Point DrawingPoint(const Item& client, int x, int y)
{
    const int k = ScaleDivisor(client);
    return {client.x + (x + 320) * 16 / k, client.y + (240 - y) * 16 / k};
}

// The same as spots in the client area a target finds afresh.
inline Spot Cell(const BladInstellingen& b, int column, int row)
{
    return [b, column, row](const Item& client) { return CellCentre(client, b, column, row); };
}
inline Spot Drawing(int x, int y, int dx = 0, int dy = 0)
{
    return [=](const Item& client) {
        const Point p = DrawingPoint(client, x, y);
        return Point{p.x + dx, p.y + dy};
    };
}
// The title bar of the child window with the title, left of its buttons (and right of its icon).
inline Target TitleBarOf(const std::string& title)
{
    return [title](const std::vector<Item>& look) {
        for (const Item& frame : look)
            if (frame.kind == 'W' && frame.cls == "QMdiSubWindow" && frame.title == title)
                for (const Item& close : look)
                    if (close.kind == 'T' && close.cls == "QMdiSubWindow" && close.title == title && close.text == "close")
                        return Aim{frame, Point{frame.x + 60, close.CentreY()}};
        return Aim{};
    };
}

// Clicks an item of the menu bar, then the entry with the command id in the menu that opens.
inline void MenuCommand(Display&, Program& program, const std::string& menu, int command)
{
    if (!program.ClickOn(All({Kind('A'), OfClass("QAction"), WithText(menu), [](const Item& i) { return i.title.rfind("Vesk Color", 0) == 0; }}),
                         "the menu " + menu))
        return;
    program.ClickOn(All({Kind('A'), Titled(menu), WithId(command)}), "the command in " + menu);
}

// Writes a profile entry into the settings of the program home given, before the program starts.
inline void WriteEditorProfile(const std::filesystem::path& home, const char* section, const char* entry, const std::string& value)
{
    const char* old = std::getenv("VESK_HOME");
    const std::string saved = old ? old : "";
    ::setenv("VESK_HOME", home.c_str(), 1);
    (void)vesk::Profile(vesk::Profile::kEditorProfileName).WriteProfileString(section, entry, vesk::CString(value));
    ::setenv("VESK_HOME", saved.c_str(), 1);
}

// A saved sheet file read with the editor's document code, as the editor reads it.
class SavedSheet {
public:
    explicit SavedSheet(const std::filesystem::path& file)
    {
        // The kinds a file may hold are found by name: the program must hold their code.
        static const vesk::CRuntimeClass* const kinds[] = {RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawPoly), RUNTIME_CLASS(CDrawText),
                                                           RUNTIME_CLASS(CDrawBliss), RUNTIME_CLASS(CDrawGlarvin), RUNTIME_CLASS(CDrawGlarvinZav),
                                                           RUNTIME_CLASS(CDrawFiguur), RUNTIME_CLASS(CDrawOleObj)};
        (void)kinds;
        doc_ = std::make_unique<CVeskDoc>();
        opened_ = doc_->OnOpenDocument(vesk::CString(file.string()));
    }
    bool Opened() const { return opened_; }
    CVeskDoc& Doc() { return *doc_; }
    CDrawObjList& Cell(int column, int row) { return doc_->m_objects[column + 16 * row]; }
    const BladInstellingen& Layout() const { return doc_->m_blad; }

private:
    ScopedSheetApp app_;
    SheetDrawObjHost host_;
    ScopedDrawObjHost installHost_{host_};
    vesk::ScriptedMessageBoxes boxes_;
    std::unique_ptr<CVeskDoc> doc_;
    bool opened_ = false;
};

// A library made of the sample's first sheet, "Voorbeeld.zvl" in a folder
// "bibliotheek" beside the set, which the editor's settings name.
inline void WriteSampleLibrary(const std::filesystem::path& home, const std::filesystem::path& set)
{
    const std::filesystem::path folder = set.parent_path() / "bibliotheek";
    std::filesystem::create_directories(folder);
    SavedSheet first(set / "set.K01");
    ASSERT_TRUE(first.Opened());
    ASSERT_TRUE(first.Doc().SaveAsLibrary(vesk::CString((folder / "Voorbeeld.zvl").string())).ok());
    WriteEditorProfile(home, "Default", "libpathCW", folder.string() + "/");
}

}  // namespace realinput
