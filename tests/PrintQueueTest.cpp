// Printing to a real print queue (a print server of the test's own) from
// every place the editor prints: a range of sheets, the sheet in front, the
// sheet report and a library sheet. A queue that refuses jobs is told in a
// message box naming the printer and why, and the print counts as not done;
// a queue that takes the job prints it without a word.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/document/CVeskDoc.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CRapportBladenDlg.h"
#include "editor/views/CVeskVlib.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/View.h"
#include "testing/PrivateCupsServer.h"
#include "tests/E2eFixture.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// A queue that takes jobs, and one that was told to refuse them.
constexpr const char* kTakes = "kantoor";
constexpr const char* kRefuses = "gang";
constexpr const char* kRefusedMessage =
    "Afdrukken op printer \"gang\" is niet gelukt: de printer neemt geen afdrukopdrachten aan (papier op).";

class PrintQueue : public E2eFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(cups_.Error(), "") << "the print server (cupsd) must start for this test";
        ASSERT_EQ(cups_.AddQueue(kTakes), "");
        ASSERT_EQ(cups_.AddQueue(kRefuses), "");
        ASSERT_EQ(cups_.Reject(kRefuses, "papier op"), "");
        E2eFixture::SetUp();
        OpenSet();
    }

    // The texts of the message boxes shown after the first `before`.
    std::vector<std::string> ToldSince(size_t before) const
    {
        std::vector<std::string> texts;
        for (size_t i = before; i < boxes_.shown().size(); ++i)
            texts.push_back(boxes_.shown()[i].text.ToUtf8());
        return texts;
    }

    // The print as a user starts it from the menu, the print dialog set to
    // the printer; false when the command did not run.
    bool PrintFromMenu(const std::string& path, const char* printer)
    {
        const auto choose = [printer, path](CPrintInfo& info) {
            info.m_strPrinterName = CString(printer);
            if (path == "bladen") {
                info.m_nFromPage = 2;
                info.m_nToPage = 3;
            }
            info.m_bSelection = path == "selectie";
            return IDOK;
        };
        runner_.OnPrintDialog(choose);
        if (path == "rapport") {
            runner_.OnDialog(CRapportBladenDlg::IDD, [](CDialog& d) {
                UserClicks(d, CRapportBladenDlg::IDC_AFDRUKKEN);
                UserClicks(d, IDOK);
            });
            return Command(ID_RAPPORT_BLADEN);
        }
        if (path == "bibliotheek")
            ActivateLibrary();
        else
            Activate(2);
        return Command(ID_FILE_PRINT);
    }

    // The same print called as the program does: its answer.
    bool PrintDirect(const std::string& path, const char* printer)
    {
        runner_.OnPrintDialog([printer, path](CPrintInfo& info) {
            info.m_strPrinterName = CString(printer);
            info.m_bSelection = path == "selectie";
            return IDOK;
        });
        if (path == "rapport") {
            std::vector<const CVeskDoc*> sheets{Sheet(1), Sheet(2), Sheet(3)};
            CRapportBladenDlg dlg(sheets, Base(), app_.MainFrame());
            return dlg.Afdrukken();
        }
        if (path == "bibliotheek") {
            CPrintInfo info;
            return ActivateLibrary()->DoPrint(info) != FALSE;
        }
        return app_.PrintSheets(1, *ViewOf(2));
    }

    // The library made of sheet 1, open in its own window in front.
    CVeskVlib* ActivateLibrary()
    {
        if (app_.LibraryTemplate()->Documents().empty()) {
            const CString file = ToStoredPath(folder_ / "Dieren.ZVL");
            EXPECT_TRUE(Sheet(1)->SaveAsLibrary(file).ok());
            app_.OpenLibrarySheet(file);
            Settle();
        }
        const auto& docs = app_.LibraryTemplate()->Documents();
        if (docs.empty())
            return nullptr;
        auto* view = dynamic_cast<CVeskVlib*>(docs.back()->GetFirstView());
        CFrameWnd* frame = view->GetParentFrame();
        frame->ActivateFrame(SW_SHOW);
        app_.MainFrame()->MDIActivate(frame);
        Settle();
        return view;
    }

    test::PrivateCupsServer cups_;
};

TEST_P(PrintQueue, ARefusingQueueIsToldAndCountsAsNotPrintedATakingOnePrintsSilently)
{
    const std::string path = GetParam();
    // What the start said (an infrared library missing here) is not ours.
    const size_t before = boxes_.shown().size();
    const auto told = [&] { return ToldSince(before); };

    ASSERT_TRUE(PrintFromMenu(path, kRefuses));
    EXPECT_EQ(told(), std::vector<std::string>{kRefusedMessage}) << "the refused print is told once";
    EXPECT_EQ(cups_.CompletedJobs(kRefuses), 0);

    EXPECT_FALSE(PrintDirect(path, kRefuses)) << "the caller sees the print failed";
    EXPECT_EQ(told(), (std::vector<std::string>{kRefusedMessage, kRefusedMessage}));

    ASSERT_TRUE(PrintFromMenu(path, kTakes));
    EXPECT_EQ(told().size(), 2u) << "a good print says nothing";
    EXPECT_EQ(cups_.CompletedJobs(kTakes), 1) << cups_.Log();
    EXPECT_TRUE(PrintDirect(path, kTakes));
    EXPECT_EQ(told().size(), 2u);
    EXPECT_EQ(cups_.CompletedJobs(kTakes), 2);

    EXPECT_TRUE(runner_.problems().empty());
    EXPECT_EQ(runner_.unusedScripts(), 0u);
}

// A stopped printer keeps the job in its queue and prints it once it works
// again: the print is told as waiting, naming the printer, and counts as
// done, so that nothing in the queue was told as not printed.
TEST_P(PrintQueue, AStoppedPrintersJobIsToldAsWaitingAndCountsAsPrinted)
{
    const std::string path = GetParam();
    const size_t before = boxes_.shown().size();
    const auto told = [&] { return ToldSince(before); };
    const std::string waiting =
        "De afdrukopdracht wacht in de wachtrij van printer \"kantoor\": de printer is gestopt (papier vast). De "
        "opdracht wordt afgedrukt zodra de printer weer werkt; opnieuw afdrukken geeft een tweede afdruk.";
    ASSERT_EQ(cups_.StopPrinter(kTakes, "papier vast"), "");

    ASSERT_TRUE(PrintFromMenu(path, kTakes));
    EXPECT_EQ(told(), std::vector<std::string>{waiting});
    EXPECT_EQ(cups_.QueuedJobs(kTakes), 1);
    // The user prints again all the same: a second job, counted as one.
    EXPECT_TRUE(PrintDirect(path, kTakes)) << "the caller sees the job was sent";
    EXPECT_EQ(told(), (std::vector<std::string>{waiting, waiting}));
    EXPECT_EQ(cups_.QueuedJobs(kTakes), 2);
    EXPECT_EQ(cups_.CompletedJobs(kTakes), 0);

    // The printer works again: what was counted as printed prints, nothing more.
    ASSERT_EQ(cups_.StartPrinter(kTakes), "");
    EXPECT_TRUE(cups_.AwaitCompleted(kTakes, 2)) << cups_.Log();
    EXPECT_TRUE(runner_.problems().empty());
    EXPECT_EQ(runner_.unusedScripts(), 0u);
}

// A queue whose printer cannot be reached keeps the job to try again later,
// the print system's default: the job may print then, or be dropped after
// the last try. It is told as not sent, naming the printer and why, with no
// promise that it prints; the print counts as not done.
TEST_P(PrintQueue, AJobTheQueueKeepsToTryAgainIsToldSoAndCountsAsNotPrinted)
{
    constexpr const char* kRetries = "zolder";
    ASSERT_EQ(cups_.AddQueue(kRetries, test::PrivateCupsServer::kFailingDevice, "-o printer-error-policy=retry-job"), "");
    const std::string path = GetParam();
    const size_t before = boxes_.shown().size();
    const auto told = [&] { return ToldSince(before); };
    const std::string retried =
        "De afdrukopdracht kon niet naar printer \"zolder\" worden gestuurd: Papier vast. Het afdruksysteem houdt de "
        "opdracht in de wachtrij en probeert het later opnieuw, maar het is niet zeker dat de opdracht wordt "
        "afgedrukt. Wie opnieuw afdrukt, krijgt mogelijk twee afdrukken.";

    ASSERT_TRUE(PrintFromMenu(path, kRetries));
    EXPECT_EQ(told(), std::vector<std::string>{retried});
    EXPECT_EQ(cups_.QueuedJobs(kRetries), 1) << "kept for the next try";
    EXPECT_FALSE(PrintDirect(path, kRetries)) << "the caller sees the print is not done";
    EXPECT_EQ(told(), (std::vector<std::string>{retried, retried}));
    EXPECT_EQ(cups_.QueuedJobs(kRetries), 2);
    EXPECT_EQ(cups_.CompletedJobs(kRetries), 0) << cups_.Log();
    EXPECT_TRUE(runner_.problems().empty());
    EXPECT_EQ(runner_.unusedScripts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryPrintPath, PrintQueue, ::testing::Values("bladen", "selectie", "rapport", "bibliotheek"));

// "Afdrukvoorbeeld" and the Print of its window: that Print asks the print
// dialog and prints as every print does. A refusing queue is told and the
// preview stays for another choice; a cancelled dialog prints nothing; a
// taking queue prints the one sheet shown without a word, and the preview closes.
TEST_F(PrintQueue, ThePreviewsPrintTellsARefusalAndStaysOpenForAnotherPrinter)
{
    const size_t before = boxes_.shown().size();
    const auto told = [&] { return ToldSince(before); };
    const std::string pdf = (folder_ / "set.pdf").string();
    const auto choose = [pdf](const char* printer) {
        return [printer, pdf](CPrintInfo& info) {
            EXPECT_EQ(info.m_nMinPage, 1u);
            EXPECT_EQ(info.m_nMaxPage, 1u) << "the preview shows the sheet in front";
            EXPECT_EQ(info.m_strOutputPath.ToUtf8(), pdf) << "the file proposed is the one \"Afdrukken\" proposes";
            if (!printer)
                return IDCANCEL;
            info.m_strPrinterName = CString(printer);
            return IDOK;
        };
    };
    runner_.OnPrintDialog(choose(kRefuses));
    runner_.OnPrintDialog(choose(nullptr));
    runner_.OnPrintDialog(choose(kTakes));
    std::vector<bool> printed;
    int shown = -1;
    runner_.OnPrintPreview([&](const std::vector<gfx::RasterSurface>& pages, const DialogRunner::PreviewPrint& print) {
        shown = static_cast<int>(pages.size());
        printed.push_back(print());
        EXPECT_EQ(told(), std::vector<std::string>{kRefusedMessage}) << "told while the preview is open";
        printed.push_back(print());
        EXPECT_EQ(told().size(), 1u) << "a cancelled print dialog says nothing";
        printed.push_back(print());
    });

    Activate(2);
    ASSERT_TRUE(Command(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printed, (std::vector<bool>{false, false, true})) << "only the last print closed the preview";
    EXPECT_EQ(told(), std::vector<std::string>{kRefusedMessage});
    EXPECT_EQ(cups_.CompletedJobs(kRefuses), 0);
    EXPECT_EQ(cups_.CompletedJobs(kTakes), 1) << cups_.Log();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(runner_.problems().empty());
    EXPECT_EQ(runner_.unusedScripts(), 0u);
}

}  // namespace
