#include "platform/ui/PrintSystem.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <optional>
#include <string>

#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// How long a job is watched after it was sent (see WatchCupsJob).
constexpr int kCupsJobWatchMs = 2000;
constexpr int kCupsJobPollMs = 100;

struct CupsQueueName {
    std::string name;
    std::string instance;
};

CupsQueueName SplitCupsQueueName(const CString& printer)
{
    const std::string all = printer.ToUtf8();
    const size_t slash = all.find('/');
    if (slash == std::string::npos)
        return {all, {}};
    return {all.substr(0, slash), all.substr(slash + 1)};
}

struct CupsDest {
    cups_dest_t* dest = nullptr;
    explicit CupsDest(const CupsQueueName& queue)
        : dest(queue.name.empty() ? nullptr
                                  : cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.name.c_str(),
                                                     queue.instance.empty() ? nullptr : queue.instance.c_str()))
    {
    }
    ~CupsDest()
    {
        if (dest)
            cupsFreeDests(1, dest);
    }
    CupsDest(const CupsDest&) = delete;
    CupsDest& operator=(const CupsDest&) = delete;
};

struct CupsResponse {
    ipp_t* ipp = nullptr;
    explicit CupsResponse(ipp_t* r) : ipp(r) {}
    ~CupsResponse()
    {
        if (ipp)
            ippDelete(ipp);
    }
    CupsResponse(const CupsResponse&) = delete;
    CupsResponse& operator=(const CupsResponse&) = delete;
    std::string Text(const char* name) const
    {
        ipp_attribute_t* a = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
        const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
        return s ? s : "";
    }
    int Number(const char* name) const
    {
        ipp_attribute_t* a = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
        return a ? ippGetInteger(a, 0) : 0;
    }
};

std::string CupsPrinterUri(const CupsDest& dest, const CupsQueueName& queue)
{
    if (dest.dest)
        if (const char* uri = cupsGetOption("printer-uri-supported", dest.dest->num_options, dest.dest->options))
            return uri;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.name.c_str());
    return uri;
}

// The printer's own word on its state (the reason given to cupsreject or by
// a failing backend); empty when it has none.
std::string CupsPrinterMessage(const std::string& uri, int* state = nullptr)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    static const char* const wanted[] = {"printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    CupsResponse response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response.ipp || ippGetStatusCode(response.ipp) > IPP_STATUS_OK_CONFLICTING)
        return {};
    if (state)
        *state = response.Number("printer-state");
    return response.Text("printer-state-message");
}

CString CupsReasonWithDetail(const char* reason, const std::string& detail)
{
    CString text = CString::FromUtf8(reason);
    if (!detail.empty())
        text += CString::FromUtf8(" (") + CString::FromUtf8(detail) + CString::FromUtf8(")");
    return text;
}

CString CupsPrintFailure(const CString& printer, const CString& reason)
{
    return CString::FromUtf8("Afdrukken op printer \"") + printer + CString::FromUtf8("\" is niet gelukt: ") + reason +
           CString::FromUtf8(".");
}

// Why the print system refused the job, from its last answer.
CString CupsRefusalReason(const std::string& uri)
{
    const ipp_status_t status = cupsLastError();
    const char* said = cupsLastErrorString();
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return CupsReasonWithDetail("de printer neemt geen afdrukopdrachten aan", CupsPrinterMessage(uri));
        case IPP_STATUS_ERROR_NOT_FOUND:
            return CString::FromUtf8("de printer is niet gevonden");
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
            return CString::FromUtf8("er is geen toestemming om op deze printer af te drukken");
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
            return CString::FromUtf8("de printer kan dit soort document niet afdrukken");
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_BUSY:
            return CupsReasonWithDetail("de afdrukservice is niet beschikbaar", said ? said : "");
        default:
            return CupsReasonWithDetail("de afdrukservice weigert de opdracht", said ? said : "");
    }
}

struct CupsJobState {
    int state = 0;
    std::string message;
    std::string holdUntil;
};

std::optional<CupsJobState> QueryCupsJob(const std::string& uri, int jobId)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    static const char* const wanted[] = {"job-state", "job-printer-state-message", "job-hold-until"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    CupsResponse response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response.ipp || ippGetStatusCode(response.ipp) > IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;
    return CupsJobState{response.Number("job-state"), response.Text("job-printer-state-message"),
                        response.Text("job-hold-until")};
}

// The job as the queue handles it in its first moments.
struct JobVerdict {
    // Waiting: it prints once the printer is started again. Retrying: its
    // send failed and the queue tries again later, a limited number of
    // times, after which it drops the job unseen.
    enum Kind { OnItsWay, Waiting, Retrying, Failed } kind = OnItsWay;
    CString reason;
};

// One look at the job; nothing while it is still undecided.
std::optional<JobVerdict> LookAtCupsJob(const std::string& uri, int jobId)
{
    const std::optional<CupsJobState> job = QueryCupsJob(uri, jobId);
    if (!job)
        return JobVerdict{};  // the print system says no more; it took the job
    switch (job->state) {
        case IPP_JSTATE_COMPLETED:
            return JobVerdict{};
        case IPP_JSTATE_ABORTED: {
            const std::string why = job->message.empty() ? CupsPrinterMessage(uri) : job->message;
            return JobVerdict{JobVerdict::Failed, CupsReasonWithDetail("de afdrukopdracht is afgebroken", why)};
        }
        case IPP_JSTATE_CANCELED:
            return JobVerdict{JobVerdict::Failed,
                              CupsReasonWithDetail("de afdrukopdracht is geannuleerd", job->message)};
        case IPP_JSTATE_HELD:
            // Held though nobody asked for it (a hold asked for names its
            // end, such as "indefinite"): the backend failed, and under the
            // queue's "retry-job" error policy, the print system's default,
            // the job is held for the next of a few tries while the printer
            // stays idle, not stopped.
            if (job->holdUntil.empty() || job->holdUntil == "no-hold")
                return JobVerdict{JobVerdict::Retrying,
                                  CString::FromUtf8(job->message.empty() ? CupsPrinterMessage(uri) : job->message)};
            break;
        default:
            break;
    }
    int printerState = 0;
    const std::string said = CupsPrinterMessage(uri, &printerState);
    if (printerState == IPP_PSTATE_STOPPED)
        return JobVerdict{JobVerdict::Waiting,
                          CupsReasonWithDetail("de printer is gestopt", said.empty() ? job->message : said)};
    return std::nullopt;
}

// Watches the job until the queue has decided on it, or for a short while:
// a queue whose backend fails aborts or holds the job within that time, a
// printer that prints takes longer and is left to it. The wait is a modal
// loop like a dialog's: the window is painted, the user's input waits, and
// neither the application's idle work nor a command runs inside the print.
JobVerdict WatchCupsJob(const std::string& uri, int jobId)
{
    QElapsedTimer watch;
    watch.start();
    std::optional<JobVerdict> verdict = LookAtCupsJob(uri, jobId);
    if (verdict)
        return *verdict;
    const auto look = [&] {
        verdict = LookAtCupsJob(uri, jobId);
        if (!verdict && watch.elapsed() >= kCupsJobWatchMs)
            verdict = JobVerdict{};
    };
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(kCupsJobPollMs);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            look();
            if (verdict)
                loop.quit();
        });
        poll.start();
        ModalLoopScope modal;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Without a loop, or when the application ended it early (it is
    // quitting), the job is watched all the same: an unwatched job would
    // count as printed.
    while (!verdict) {
        QThread::msleep(kCupsJobPollMs);
        look();
    }
    return *verdict;
}

CString CupsJobWaiting(const CString& printer, const CString& reason)
{
    return CString::FromUtf8("De afdrukopdracht wacht in de wachtrij van printer \"") + printer +
           CString::FromUtf8("\": ") + reason +
           CString::FromUtf8(". De opdracht wordt afgedrukt zodra de printer weer werkt; opnieuw afdrukken geeft een "
                             "tweede afdruk.");
}

// Nothing says the next try goes better, and after the last one the job is
// dropped without a word: no promise that it prints.
CString CupsJobRetried(const CString& printer, const CString& reason)
{
    CString text = CString::FromUtf8("De afdrukopdracht kon niet naar printer \"") + printer +
                   CString::FromUtf8("\" worden gestuurd");
    if (!reason.IsEmpty())
        text += CString::FromUtf8(": ") + reason;
    return text + CString::FromUtf8(". Het afdruksysteem houdt de opdracht in de wachtrij en probeert het later "
                                    "opnieuw, maar het is niet zeker dat de opdracht wordt afgedrukt. Wie opnieuw "
                                    "afdrukt, krijgt mogelijk twee afdrukken.");
}
}  // namespace

CString DefaultPrinterName()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    std::string name = dest->name ? dest->name : "";
    if (dest->instance && *dest->instance)
        name += std::string("/") + dest->instance;
    cupsFreeDests(1, dest);
    return CString::FromUtf8(name);
}

bool PrinterKnown(const CString& printer)
{
    const CupsDest dest(SplitCupsQueueName(printer));
    return dest.dest != nullptr;
}

QueueAnswer SubmitPdfJob(const CString& printer, const CString& title, std::string_view pdf)
{
    const auto failed = [&](const CString& reason) { return QueueAnswer{false, CupsPrintFailure(printer, reason)}; };
    const CupsQueueName queue = SplitCupsQueueName(printer);
    const CupsDest dest(queue);
    if (!dest.dest)
        return failed(CString::FromUtf8("de printer is niet gevonden"));
    const std::string uri = CupsPrinterUri(dest, queue);
    const std::string name = title.ToUtf8();
    // The instance's own settings (paper, sides) go with the job, as with lp.
    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.name.c_str(), name.c_str(), dest.dest->num_options,
                                    dest.dest->options);
    if (jobId <= 0)
        return failed(CupsRefusalReason(uri));
    // A job told as failed must not print later as well: the user would print
    // again and get two copies.
    const auto cancelled = [&](const CString& reason) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.name.c_str(), jobId, 0);
        return failed(reason);
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.name.c_str(), jobId, name.c_str(), CUPS_FORMAT_PDF, 1) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
        const CString reason = CupsRefusalReason(uri);
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.name.c_str());
        return cancelled(reason);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.name.c_str()) > IPP_STATUS_OK_CONFLICTING)
        return cancelled(CupsRefusalReason(uri));
    const JobVerdict verdict = WatchCupsJob(uri, jobId);
    switch (verdict.kind) {
        case JobVerdict::OnItsWay:
            return QueueAnswer{true, {}};
        case JobVerdict::Waiting:
            return QueueAnswer{true, CupsJobWaiting(printer, verdict.reason)};
        case JobVerdict::Retrying:
            // Not a print yet; left for the queue's next try, which the user
            // was told of.
            return QueueAnswer{false, CupsJobRetried(printer, verdict.reason)};
        case JobVerdict::Failed:
            break;
    }
    return cancelled(verdict.reason);
}

}  // namespace vesk
