// A whole program run through the message loop: start-up, documents in
// frames, a key, idle passes, closing a frame, and leaving by the exit
// command, as a user session would go.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "platform/base/MessageBox.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace vesk {
namespace {

// Runs one scripted session and records what it sees in fields that the test checks after
// AfxWinMain returns. InitInstance registers the resources, builds the main window and opens two
// documents, then queues Step. Step sends the key to the second document, closes the first one's
// frame and queues the exit command. The key, the counter and the status pane meet in counted.
constexpr UINT kMain = 8003, kDocs = 8213, kPane = 8100, kCount = 40100;

class Main : public CMDIFrameWnd {
public:
    int OnCreate(CREATESTRUCT* cs) override
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1)
            return -1;
        static const UINT panes[] = {ID_SEPARATOR, kPane};
        // Pane 0 is the separator and pane 1 is kPane, the index Step reads. Returning -1 makes
        // the window's creation fail.
        return status.Create(this) && status.SetIndicators(panes, 2) ? 0 : -1;
    }
    CStatusBar status;
};

class Program : public CWinApp {
public:
    Program() : CWinApp("Proef")
    {
        MapCommand(kCount, [this] { ++counted; });
        MapUpdate(kPane, [this](CCmdUI* ui) { ui->SetText(CString::Format("%d ", counted)); });
    }
    BOOL InitInstance() override
    {
        AppResources().AddAccelerators(kDocs, {{FVIRTKEY | FCONTROL, 'K', kCount}});
        AppResources().AddMenu(kMain, {{MenuItem::Popup("&Bestand", {MenuItem::Command(ID_APP_EXIT, "&Afsluiten")})}});
        docs = CDocTemplate::Make<CDocument, CMDIChildWnd, CView>(kDocs);
        AddDocTemplate(docs.get());
        auto* main = new Main;
        if (!main->LoadFrame(kMain)) {
            delete main;
            return FALSE;
        }
        m_pMainWnd = main;
        main->ShowWindow(SW_SHOWMAXIMIZED);
        first = docs->OpenDocumentFile(nullptr);
        second = docs->OpenDocumentFile(nullptr);
        // The timer fires only once events are processed, so InitInstance can return first.
        QTimer::singleShot(0, [this] { Step(); });
        return TRUE;
    }
    void Step()
    {
        auto* main = static_cast<Main*>(m_pMainWnd);
        QTest::keyClick(second->GetFirstView()->GetWidget(), Qt::Key_K, Qt::ControlModifier);
        // Called directly so the pane is updated before it is read: counted is 1, giving "1 ".
        OnIdle(0);
        paneText = main->status.GetPaneText(1);
        first->GetFirstView()->GetParentFrame()->GetWidget()->close();
        // Read straight after close(), so the document must be gone by then: two opened, one left.
        documentsAfterClose = docs->Documents().size();
        // Queued, so Step has returned before the main window goes.
        QTimer::singleShot(0, [this] { static_cast<CFrameWnd*>(m_pMainWnd)->ExecuteCommand(ID_APP_EXIT); });
    }
    int ExitInstance() override
    {
        exitedWithMainGone = m_pMainWnd == nullptr;
        return CWinApp::ExitInstance();
    }

    std::unique_ptr<CDocTemplate> docs;
    CDocument* first = nullptr;
    CDocument* second = nullptr;
    int counted = 0;
    CString paneText;
    size_t documentsAfterClose = 0;
    // Starts false, so a run that skips ExitInstance fails too.
    bool exitedWithMainGone = false;
};

TEST(ProgramRun, StartsWorksAndLeavesThroughTheLoop)
{
    char arg0[] = "proef";
    char* argv[] = {arg0, nullptr};
    Program program;
    EXPECT_EQ(AfxWinMain(program, 1, argv), 0);
    EXPECT_EQ(program.counted, 1);
    EXPECT_EQ(program.paneText, "1 ");
    EXPECT_EQ(program.documentsAfterClose, 1u);
    EXPECT_TRUE(program.docs->Documents().empty());
    EXPECT_TRUE(program.exitedWithMainGone);
    setMessageBoxService(nullptr);
}

}  // namespace
}  // namespace vesk
