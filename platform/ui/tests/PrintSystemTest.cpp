// Jobs for a printer through a print server of the test's own: what a queue
// that takes, refuses or fails the job makes of the job's end, and the queue
// the print dialog proposes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/base/MessageBox.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintSystem.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "testing/PrivateCupsServer.h"
#include "testing/ScopedTempDir.h"

namespace vesk {
namespace {

using test::PrivateCupsServer;

// One page through a job for the printer: whether it was sent, and what it
// says (why it failed, or that it waits in the queue).
std::pair<bool, std::string> PrintOnePage(const char* printer)
{
    CPrintInfo info;
    info.m_strPrinterName = CString(printer);
    CPrintJob job(info);
    if (!job.IsOpen())
        return {false, job.Error().ToUtf8()};
    gfx::RasterSurface page(job.PageSize().cx, job.PageSize().cy, gfx::RGB(255, 255, 255));
    job.AddPage(page);
    const bool printed = job.Close();
    return {printed, (printed ? job.Notice() : job.Error()).ToUtf8()};
}

// A job the queue refused or aborted is told as not printed and is gone; a
// job that waits in the queue for a stopped printer is told as waiting and
// counts as sent: it prints later, and a print that failed must not. A job
// whose send failed and that the queue keeps for another try is told as
// that, with no promise, and counts as not printed: the queue drops it
// unseen after its last try.
TEST(PrintSystem, AQueueThatRefusesFailsOrHoldsTheJobIsToldWithThePrinterAndWhy)
{
    EnsureUiApplication();
    struct Case {
        const char* queue;
        const char* device;
        const char* options;
        const char* rejectReason;  // nullptr: the queue accepts jobs
        const char* stopReason;    // nullptr: the printer is not stopped beforehand
        bool printed;
        int queued;  // jobs left in the queue
        std::vector<const char*> told;
    };
    const Case cases[] = {
        {"kantoor", "file:/dev/null", "", nullptr, nullptr, true, 0, {}},
        {"kantoor", "file:/dev/null", "", "papier op", nullptr, false, 0,
         {"Afdrukken op printer \"kantoor\" is niet gelukt", "neemt geen afdrukopdrachten aan", "papier op"}},
        {"kantoor", PrivateCupsServer::kFailingDevice, "-o printer-error-policy=abort-job", nullptr, nullptr, false, 0,
         {"Afdrukken op printer \"kantoor\" is niet gelukt", "afgebroken", PrivateCupsServer::kFailingBackendMessage}},
        // A failing backend stops the printer: the job waits in the queue.
        {"kantoor", PrivateCupsServer::kFailingDevice, "-o printer-error-policy=stop-printer", nullptr, nullptr, true, 1,
         {"De afdrukopdracht wacht in de wachtrij van printer \"kantoor\": de printer is gestopt",
          PrivateCupsServer::kFailingBackendMessage, "opnieuw afdrukken geeft een tweede afdruk"}},
        // Or, by the print system's default policy, the queue keeps the job
        // for a later try: kept, but not a print.
        {"kantoor", PrivateCupsServer::kFailingDevice, "-o printer-error-policy=retry-job", nullptr, nullptr, false, 1,
         {"De afdrukopdracht kon niet naar printer \"kantoor\" worden gestuurd: Papier vast. Het afdruksysteem houdt "
          "de opdracht in de wachtrij en probeert het later opnieuw, maar het is niet zeker dat de opdracht wordt "
          "afgedrukt. Wie opnieuw afdrukt, krijgt mogelijk twee afdrukken."}},
        {"kantoor", "file:/dev/null", "", nullptr, "onderhoud", true, 1,
         {"De afdrukopdracht wacht in de wachtrij van printer \"kantoor\": de printer is gestopt (onderhoud). De "
          "opdracht wordt afgedrukt zodra de printer weer werkt; opnieuw afdrukken geeft een tweede afdruk."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.options + (c.rejectReason ? " refusing" : "") +
                     (c.stopReason ? " stopped" : ""));
        PrivateCupsServer cups;
        ASSERT_EQ(cups.Error(), "");
        ASSERT_EQ(cups.AddQueue(c.queue, c.device, c.options), "");
        if (c.rejectReason) {
            ASSERT_EQ(cups.Reject(c.queue, c.rejectReason), "");
        }
        if (c.stopReason) {
            ASSERT_EQ(cups.StopPrinter(c.queue, c.stopReason), "");
        }
        const auto [printed, told] = PrintOnePage(c.queue);
        EXPECT_EQ(printed, c.printed) << told;
        if (c.told.empty()) {
            EXPECT_EQ(told, "");
        }
        for (const char* part : c.told)
            EXPECT_NE(told.find(part), std::string::npos) << "\"" << part << "\" in: " << told;
        EXPECT_EQ(cups.QueuedJobs(c.queue), c.queued) << cups.Log();
        EXPECT_EQ(cups.CompletedJobs(c.queue), c.printed && c.queued == 0 ? 1 : 0) << cups.Log();
    }
}

TEST(PrintSystem, AQueueTheServerDoesNotKnowIsNotFound)
{
    EnsureUiApplication();
    PrivateCupsServer cups;
    ASSERT_EQ(cups.Error(), "");
    const auto [printed, told] = PrintOnePage("weg");
    EXPECT_FALSE(printed);
    EXPECT_NE(told.find("\"weg\""), std::string::npos) << told;
    EXPECT_NE(told.find("niet gevonden"), std::string::npos) << told;
}

enum class Destination { AsProposed, PdfFile };

// The toolkit's print dialog, accepted as it comes up or with its destination
// set to the PDF file (the entry that ends its list): where it would print.
CPrintInfo Accepted(CPrintInfo info, Destination destination)
{
    QTimer::singleShot(0, [destination] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        if (destination == Destination::PdfFile)
            if (auto* queues = dlg->findChild<QComboBox*>(QStringLiteral("printers")))
                queues->setCurrentIndex(queues->count() - 1);
        dlg->accept();
    });
    // A dialog that does not come up must not hold the test.
    QTimer::singleShot(10000, [] {
        if (auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            print->reject();
    });
    EXPECT_TRUE(RunPrintDialog(info, nullptr));
    return info;
}

CPrintInfo OnePageTo(const CString& pdf, const char* printer = "")
{
    CPrintInfo info;
    info.SetMinPage(1);
    info.SetMaxPage(1);
    info.m_nToPage = 1;
    info.m_strOutputPath = pdf;
    info.m_strPrinterName = CString(printer);
    return info;
}

TEST(PrintSystem, TheDialogProposesTheDefaultQueueElseThePdfFile)
{
    EnsureUiApplication();
    PrivateCupsServer cups;
    ASSERT_EQ(cups.Error(), "");
    // Two queues, of which the second by name is the default later: the
    // first by name is never proposed for itself.
    ASSERT_EQ(cups.AddQueue("archief"), "");
    ASSERT_EQ(cups.AddQueue("kantoor"), "");
    const test::ScopedTempDir folder("vesk-print-proposal");
    const CString pdf = CString::FromUtf8((folder / "klas.pdf").string());

    CPrintInfo none;
    EXPECT_EQ(ProposedPrinter(none), CString()) << "no default queue: the PDF file";
    const CPrintInfo toFile = Accepted(OnePageTo(pdf), Destination::AsProposed);
    EXPECT_EQ(toFile.m_strPrinterName, CString());
    EXPECT_EQ(toFile.m_strOutputPath, pdf);

    ASSERT_EQ(cups.SetDefault("kantoor"), "");
    EXPECT_EQ(ProposedPrinter(none), CString("kantoor"));
    const CPrintInfo toQueue = Accepted(OnePageTo(pdf), Destination::AsProposed);
    EXPECT_EQ(toQueue.m_strPrinterName, CString("kantoor"));

    // A printer chosen before stays proposed.
    CPrintInfo chosen;
    chosen.m_strPrinterName = CString("archief");
    EXPECT_EQ(ProposedPrinter(chosen), CString("archief"));
}

// Whichever printer the dialog proposes, a user who turns to the PDF file
// finds the caller's own file name there, not the toolkit's.
TEST(PrintSystem, TheFileEntryProposesTheCallersPdfWhicheverPrinterIsProposed)
{
    EnsureUiApplication();
    PrivateCupsServer cups;
    ASSERT_EQ(cups.Error(), "");
    ASSERT_EQ(cups.AddQueue("archief"), "");
    ASSERT_EQ(cups.AddQueue("kantoor"), "");
    ASSERT_EQ(cups.SetDefault("kantoor"), "");
    const test::ScopedTempDir folder("vesk-print-proposal");
    const CString pdf = CString::FromUtf8((folder / "klas.pdf").string());
    for (const char* chosenBefore : {"", "archief"}) {
        SCOPED_TRACE(*chosenBefore ? "a printer chosen before" : "the default queue");
        const CPrintInfo info = OnePageTo(pdf, chosenBefore);
        ASSERT_FALSE(ProposedPrinter(info).IsEmpty());
        const CPrintInfo accepted = Accepted(info, Destination::PdfFile);
        EXPECT_EQ(accepted.m_strPrinterName, CString());
        EXPECT_EQ(accepted.m_strOutputPath.ToUtf8(), pdf.ToUtf8());
    }
}

// Idle work of an application, counted.
class IdleCountingApp : public CWinApp {
public:
    BOOL OnIdle(LONG) override
    {
        ++turns;
        return TRUE;
    }
    int turns = 0;
};

// The job's watch is an inner loop like a dialog's: the window's own events
// go on meanwhile, the application's idle work waits until the print is done.
TEST(PrintSystem, WatchingAJobRunsNoIdleWork)
{
    EnsureUiApplication();
    PrivateCupsServer cups;
    ASSERT_EQ(cups.Error(), "");
    // Jobs are held there: the watch runs to its end.
    ASSERT_EQ(cups.AddQueue("kantoor", "file:/dev/null", "-o job-hold-until-default=indefinite"), "");
    IdleCountingApp app;
    app.EnableIdleProcessing();
    ASSERT_TRUE(testing::PumpUntil([&] { return app.turns > 0; }));
    int ticks = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&] { ++ticks; });
    window.start(10);
    const int idleBefore = app.turns;
    const auto [printed, told] = PrintOnePage("kantoor");
    window.stop();
    EXPECT_TRUE(printed) << told;
    EXPECT_EQ(told, "");
    EXPECT_EQ(cups.QueuedJobs("kantoor"), 1) << "held, as the queue was told";
    EXPECT_GT(ticks, 0) << "the window's events went on during the watch";
    EXPECT_EQ(app.turns, idleBefore) << "no idle work inside the print";
}

// The toolkit's print dialog, when it comes up, set to the queue and accepted.
void AcceptPrintDialogFor(const char* queue)
{
    QTimer::singleShot(0, [queue] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        if (auto* queues = dlg->findChild<QComboBox*>(QStringLiteral("printers")))
            queues->setCurrentIndex(queues->findText(QString::fromUtf8(queue)));
        dlg->accept();
    });
}

// The preview window as a user has it: its toolbar's Print button prints
// through our own job, so a refusing queue is told and the preview stays for
// another printer; after a good print it closes.
TEST(PrintSystem, ThePreviewWindowsPrintButtonTellsARefusalAndStaysOpen)
{
    EnsureUiApplication();
    PrivateCupsServer cups;
    ASSERT_EQ(cups.Error(), "");
    ASSERT_EQ(cups.AddQueue("kantoor"), "");
    ASSERT_EQ(cups.AddQueue("gang"), "");
    ASSERT_EQ(cups.Reject("gang", "papier op"), "");
    ScriptedMessageBoxes boxes;
    auto* view = new CView;
    view->CreateView(nullptr, nullptr);

    bool found = false, openAfterRefusal = false, openAfterPrint = true;
    std::vector<std::string> toldAfterRefusal;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (preview && (preview->windowTitle() != "Afdrukvoorbeeld" || !preview->findChild<QPrintPreviewWidget*>()))
            preview = nullptr;
        QAbstractButton* print = nullptr;
        if (preview)
            for (auto* button : preview->findChildren<QAbstractButton*>())
                if (button->text() == "&Afdrukken")
                    print = button;
        found = print != nullptr;
        if (!print) {
            if (preview)
                preview->reject();
            return;
        }
        AcceptPrintDialogFor("gang");
        print->click();
        openAfterRefusal = preview->isVisible();
        for (const auto& box : boxes.shown())
            toldAfterRefusal.push_back(box.text.ToUtf8());
        AcceptPrintDialogFor("kantoor");
        print->click();
        openAfterPrint = preview->isVisible();
        if (openAfterPrint)
            preview->reject();
    });
    // A window that stays up must not hold the test.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    guard.start(10000);
    CPrintInfo info;
    info.SetMaxPage(1);
    EXPECT_TRUE(view->DoPrintPreview(info));
    guard.stop();
    view->DestroyWindow();

    ASSERT_TRUE(found);
    EXPECT_EQ(toldAfterRefusal, std::vector<std::string>{
                                    "Afdrukken op printer \"gang\" is niet gelukt: de printer neemt geen "
                                    "afdrukopdrachten aan (papier op)."});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(openAfterPrint);
    EXPECT_EQ(boxes.count(), 1u) << "a good print says nothing";
    EXPECT_EQ(cups.CompletedJobs("gang"), 0);
    EXPECT_EQ(cups.CompletedJobs("kantoor"), 1) << cups.Log();
}

}  // namespace
}  // namespace vesk
