#pragma once
// One editor per group of real-input tests of menus, dialogs and message
// boxes: the program started once for the group on the sample set, steps to
// save the set with "Opslaan" and to read the saved sheets back, and the
// check that the pointer is free after a mouse action.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawGlarvinZav.h"
#include "editor/document/CDrawItem.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CFiguur.h"
#include "editor/document/CVakInstellingen.h"
#include "editor/document/VakFunctie.h"
#include "tests/realinput/EditorSession.h"

namespace realinput {

// The sample sheets hold objects of every kind: the test reads them back with
// the classes the editor registers, which no other code of the test names.
inline void RegisterSampleClasses()
{
    static const vesk::CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CDrawRect),  RUNTIME_CLASS(CDrawText),   RUNTIME_CLASS(CDrawPoly),       RUNTIME_CLASS(CDrawFiguur),
        RUNTIME_CLASS(CFiguur),    RUNTIME_CLASS(CVakSpecial), RUNTIME_CLASS(CVakInstellingen), RUNTIME_CLASS(CDrawBliss),
        RUNTIME_CLASS(CDrawGlarvin), RUNTIME_CLASS(CDrawGlarvinZav), RUNTIME_CLASS(CDrawOleObj), RUNTIME_CLASS(CDrawItem),
    };
    for (const vesk::CRuntimeClass* c : classes)
        if (!vesk::CRuntimeClass::FromName(c->m_lpszClassName))
            vesk::CRuntimeClass::Register(c);
}

inline constexpr int kSaveCommand = 57603;

// A message box shown, and one that has the keyboard: the active window.
inline Match Box() { return OfClass("QMessageBox"); }
inline Match ActiveBox() { return All({OfClass("QMessageBox"), Flagged('a')}); }
// The print preview's window and its parts, and the preview with the keyboard.
inline Match InPreview() { return Titled("Afdrukvoorbeeld"); }
inline Match ActivePreview() { return All({Kind('W'), OfClass("QDialog"), InPreview(), Flagged('a')}); }

class UiSession {
public:
    using Before = std::function<void(const std::filesystem::path& home, const std::filesystem::path& set)>;

    UiSession(const std::string& group, const Before& before = {}, const std::string& windowManager = "openbox")
        : editor_(group, before, windowManager)
    {
        RegisterSampleClasses();
        // The start-up picture stands in front for its few seconds and takes
        // the first input away from the windows under it: the tests begin
        // when it has gone, as a user who waits for the program does.
        if (Ready()) {
            P().WaitFor(OfView("CVeskView"), "a sheet view");
            P().WaitGone(OfView("CSplashWnd"), "the start-up picture");
        }
    }

    Display& D() { return editor_.display; }
    Program& P() { return *editor_.program; }
    Editor& E() { return editor_; }

    bool Ready() { return editor_.display.Ready() && editor_.program->Started(); }

    ::testing::AssertionResult PointerFree(const std::string& after)
    {
        if (WaitUntil([&] { return D().PointerFree(); }, std::chrono::seconds(5)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "after " << after << " another program cannot take the pointer";
    }

    // The program let go of the pointer and the keyboard (a menu that
    // closed no longer holds them): the next input reaches its windows.
    ::testing::AssertionResult InputFree(const std::string& after)
    {
        if (WaitUntil([&] { return D().PointerFree() && D().KeyboardFree(); }, std::chrono::seconds(5)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "after " << after << " the pointer or the keyboard stays held";
    }

    Item SheetView(int n)
    {
        return P().WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: " + std::to_string(n))}),
                           "the view of sheet " + std::to_string(n));
    }
    // A left click (or another button) on a cell of the sheet shown in sheet n's window.
    void ClickCell(int n, int column, int row, int button = 1)
    {
        EXPECT_TRUE(InputFree("the step before a click on a cell"));
        const Item view = SheetView(n);
        ASSERT_TRUE(view);
        BringForward(n, view);
        const Match sheet = All({OfView("CVeskView"), Titled("Vesk Color - Blad: " + std::to_string(n))});
        ASSERT_TRUE(P().ClickOn(OnClientOf(sheet, Cell(SavedSheet(editor_.File(n)).Layout(), column, row)),
                                "the cell " + std::to_string(column) + "," + std::to_string(row) + " of sheet " + std::to_string(n), button));
        // A left click holds the pointer until its release is handled; a key
        // sent before would reach a view still in the click.
        if (button == 1) {
            EXPECT_TRUE(InputFree("a click on a cell"));
        }
    }
    // Makes sheet n's window the active one with a click on its title bar,
    // as a user does before working in it.
    void BringForward(int n, const Item&)
    {
        const std::string title = "Vesk Color - Blad: " + std::to_string(n);
        ASSERT_TRUE(P().ClickOn(TitleBarOf(title), "the title bar of sheet " + std::to_string(n)));
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({OfClass("QMdiSubWindow"), Titled(title), Flagged('a')}))); }))
            << "the window of sheet " << n << " is not active";
    }
    // Waits until a menu or drop-down list shows, or is gone again.
    ::testing::AssertionResult PopupShows(bool shown)
    {
        if (WaitUntil([&] { return D().PopupShown() == shown; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (shown ? "no menu or list opened" : "the menu or list stays open");
    }

    // "Opslaan" from the Bestand menu, by the mouse; returns once the sheet
    // files that changed (the set writes only those) were written again and read.
    void Save(const std::vector<int>& changed = {1})
    {
        namespace fs = std::filesystem;
        std::vector<fs::file_time_type> before;
        for (int n : changed)
            before.push_back(fs::last_write_time(editor_.File(n)));
        MenuCommand(D(), P(), "&Bestand", kSaveCommand);
        EXPECT_TRUE(PointerFree("saving through the menu"));
        ASSERT_TRUE(WaitUntil([&] {
            for (std::size_t i = 0; i < changed.size(); ++i) {
                std::error_code e;
                const fs::path file = editor_.File(changed[i]);
                if (fs::last_write_time(file, e) == before[i] || e || !SavedSheet(file).Opened())
                    return false;
            }
            return true;
        })) << "the set is not saved";
    }
    // Objects of a cell in a saved sheet file.
    int ObjectsIn(int sheet, int column, int row) { return SavedSheet(editor_.File(sheet)).Cell(column, row).GetCount(); }

private:
    Editor editor_;
};

// A group's session, started once for the group's tests. Each case starts
// from a running editor with nothing left open: the session is started again
// when a case ended the editor or failed (and may have left a dialog or a
// half-done command behind), and a case that needs the editor as it comes up
// on the fixture asks for Fresh().
template <typename Group>
class UiGroup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Start(); }
    static void TearDownTestSuite()
    {
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override
    {
        if (session_ && (restart_ || !session_->P().Running()))
            Start();
        ASSERT_TRUE(session_->Ready());
        ASSERT_TRUE(session_->P().Running()) << "the editor ended";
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
            Start();
        ASSERT_TRUE(session_->Ready());
    }
    UiSession& S() { return *session_; }
    Display& D() { return session_->D(); }
    Program& P() { return session_->P(); }

    static void Start()
    {
        delete session_;
        session_ = nullptr;
        session_ = new UiSession(Group::kName, Group::Prepare, Group::kWindowManager);
        used_ = restart_ = false;
    }

    static UiSession* session_;
    static inline bool used_ = false, restart_ = false;
};
template <typename Group>
UiSession* UiGroup<Group>::session_ = nullptr;

}  // namespace realinput
