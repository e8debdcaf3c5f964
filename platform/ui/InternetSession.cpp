/*
 * Fetches http addresses with Qt's network manager and makes its asynchronous replies look like
 * blocking calls. OpenURL starts a request and waits for the status line; the file it returns
 * delivers the body through Read, on which ReadString is built. Opening and reading both wait in
 * waitUntil. A file keeps a bare pointer to its session's data for the time limit and the cancel
 * flag, so the session must outlive any wait of its files. A failed open is recorded in the
 * session, a failed read in the file.
 */
#include "platform/ui/InternetSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

struct CInternetSession::Impl {
    QNetworkAccessManager manager;
    int timeoutMs = 15000;
    // Set by Cancel and cleared nowhere: once a session is cancelled, every later open fails too.
    bool cancelled = false;
    HttpFailure failure;
};

struct CHttpFile::Impl {
    CInternetSession::Impl* session = nullptr;
    QPointer<QNetworkReply> reply;
    QByteArray pending;  // bytes of a ReadString beyond its line
    HttpFailure failure;

    ~Impl()
    {
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
    }

    int status() const { return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0; }

    // Waits until ready() holds or the reply is finished, handling the
    // user interface's events meanwhile. Any news from the server restarts
    // the time-out. False (with the failure set) on a time-out or cancel.
    // Events are processed one batch at a time rather than in a nested event
    // loop, which would return at once while the application is quitting.
    template <class Ready>
    bool waitUntil(Ready ready)
    {
        // A nested loop: the application's idle work (a file handed over,
        // a transfer step) waits until the outermost loop runs again.
        ModalLoopScope loop;
        QElapsedTimer quiet;
        quiet.start();
        // Wakes the wait regularly, so that the time-out is seen.
        QTimer tick;
        tick.start(20);
        QMetaObject::Connection news[] = {
            QObject::connect(reply, &QNetworkReply::readyRead, [&quiet] { quiet.restart(); }),
            QObject::connect(reply, &QNetworkReply::metaDataChanged, [&quiet] { quiet.restart(); }),
        };
        // Stays true when the reply merely finished, even with an error; callers tell the two
        // apart with checkFinished.
        bool ok = true;
        while (!ready() && reply && !reply->isFinished()) {
            if (session->cancelled) {
                ok = fail(HttpFailure::Cancelled, "cancelled");
                break;
            }
            if (quiet.elapsed() >= session->timeoutMs) {
                ok = fail(HttpFailure::TimedOut, "no answer within " + std::to_string(session->timeoutMs) + " ms");
                break;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // The handlers refer to the local quiet, while the reply lives on after this call, so they
        // must be gone before it returns.
        for (const QMetaObject::Connection& c : news)
            QObject::disconnect(c);
        // The loop ends without another look at the flag when data arrives in the same round as
        // the cancel.
        if (ok && session->cancelled)
            ok = fail(HttpFailure::Cancelled, "cancelled");
        return ok;
    }

    bool fail(HttpFailure::Kind kind, const std::string& detail)
    {
        failure.kind = kind;
        failure.status = status();
        failure.detail = CString::FromUtf8(detail);
        if (reply)
            reply->abort();
        return false;
    }

    // After the reply finished: what went wrong, if anything.
    bool checkFinished(bool bodyStarted)
    {
        if (!reply || reply->error() == QNetworkReply::NoError)
            return true;
        // An abort by fail leaves an error on the reply as well; the reason recorded first must
        // win.
        if (failure)
            return false;
        // A 404 gives HttpStatus; a 200 with an error means the transfer broke off; 0 while
        // opening means that no server answered, but 0 with bodyStarted counts as Broken.
        const int code = status();
        const std::string words = reply->errorString().toStdString();
        if (code >= 400)
            return fail(HttpFailure::HttpStatus, words);
        if (code != 0 || bodyStarted)
            return fail(HttpFailure::Broken, words);
        return fail(HttpFailure::NoConnection, words);
    }
};

CHttpFile::CHttpFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CHttpFile::~CHttpFile() = default;

int CHttpFile::StatusCode() const { return impl_->status(); }

long long CHttpFile::GetLength() const
{
    if (!impl_->reply)
        return -1;
    const QVariant length = impl_->reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

CString CHttpFile::GetFileName() const
{
    return impl_->reply ? FromQt(impl_->reply->url().fileName()) : CString();
}

long long CHttpFile::Read(char* buffer, std::size_t count)
{
    if (!impl_->reply || impl_->failure)
        return -1;
    if (count == 0)
        return 0;
    // Left-over bytes go out alone, without waiting for more: 3 pending bytes and a count of 512
    // return 3. A short read is therefore not the end of the file.
    if (!impl_->pending.isEmpty()) {
        const qsizetype n = std::min<qsizetype>(impl_->pending.size(), static_cast<qsizetype>(count));
        std::copy_n(impl_->pending.constData(), n, buffer);
        impl_->pending.remove(0, n);
        return n;
    }
    QNetworkReply* reply = impl_->reply;
    if (!impl_->waitUntil([reply] { return reply->bytesAvailable() > 0; }))
        return -1;
    // Data that arrived before the connection broke is handed out first; the error shows on the
    // read that finds nothing left.
    if (reply->bytesAvailable() > 0)
        return reply->read(buffer, static_cast<qint64>(count));
    return impl_->checkFinished(true) ? 0 : -1;
}

// Collects pieces in got until a line feed turns up and keeps the rest in pending. From "ab\r\ncd"
// the first call gives "ab" and the second "cd", as the last line needs no line feed. A failure
// drops the part already collected.
bool CHttpFile::ReadString(CString& line)
{
    line.Empty();
    std::string got;
    for (;;) {
        const qsizetype end = impl_->pending.indexOf('\n');
        if (end >= 0) {
            got.append(impl_->pending.constData(), static_cast<std::size_t>(end));
            impl_->pending.remove(0, end + 1);
            break;
        }
        got.append(impl_->pending.constData(), static_cast<std::size_t>(impl_->pending.size()));
        // Must be empty before Read, which would otherwise serve these same bytes a second time.
        impl_->pending.clear();
        char piece[512];
        const long long n = Read(piece, sizeof piece);
        if (n < 0)
            return false;
        if (n == 0) {
            if (got.empty())
                return false;
            break;
        }
        impl_->pending.append(piece, static_cast<qsizetype>(n));
    }
    if (!got.empty() && got.back() == '\r')
        got.pop_back();
    line = CString(got);
    return true;
}

const HttpFailure& CHttpFile::GetFailure() const { return impl_->failure; }

void CHttpFile::Close()
{
    if (impl_->reply) {
        impl_->reply->abort();
        impl_->reply->deleteLater();
        impl_->reply = nullptr;
    }
}

CInternetSession::CInternetSession() : impl_(std::make_unique<Impl>()) { EnsureUiApplication(); }
CInternetSession::~CInternetSession() = default;

void CInternetSession::SetTimeout(int milliseconds) { impl_->timeoutMs = std::max(1, milliseconds); }
int CInternetSession::GetTimeout() const { return impl_->timeoutMs; }
const HttpFailure& CInternetSession::GetFailure() const { return impl_->failure; }
bool CInternetSession::IsCancelled() const { return impl_->cancelled; }

// Only sets the flag; a wait sees it once the event handler that called this has returned.
void CInternetSession::Cancel()
{
    impl_->cancelled = true;
}

std::unique_ptr<CHttpFile> CInternetSession::OpenURL(const CString& url)
{
    impl_->failure = {};
    const QUrl address(ToQt(url));
    if (!address.isValid() || address.scheme() != QLatin1String("http")) {
        impl_->failure = {HttpFailure::NoConnection, 0, CString("not an http address: ") + url};
        return nullptr;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vesk Color"));
    auto file = std::make_unique<CHttpFile::Impl>();
    file->session = impl_.get();
    file->reply = impl_->manager.get(request);
    QNetworkReply* reply = file->reply;
    // The status line and headers, or the end of a reply without a body.
    const bool waited = file->waitUntil([reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    });
    // A finished reply may still be a success, such as one with an empty body, so its error
    // decides. An error status fails at once, without waiting for the error page.
    if (waited && reply->isFinished())
        (void)file->checkFinished(false);
    else if (waited && file->status() >= 400)
        (void)file->fail(HttpFailure::HttpStatus, "HTTP " + std::to_string(file->status()));
    // The file is destroyed on this return, which aborts the request, so its failure is copied to
    // the session first.
    if (file->failure) {
        impl_->failure = file->failure;
        return nullptr;
    }
    return std::unique_ptr<CHttpFile>(new CHttpFile(std::move(file)));
}

}  // namespace vesk
