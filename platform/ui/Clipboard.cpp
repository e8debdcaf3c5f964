/*
 * Carries named blocks of bytes, and plain text, between the program and Qt's clipboard. A name is
 * registered once for a number, and that number leads back to the name from which the desktop type
 * is built, so a format must be registered before data can be offered or found under it.
 * Availability is answered from a cached list of types, while the data is fetched afresh. The
 * functions that touch the clipboard call EnsureUiApplication first, since Qt's clipboard needs an
 * application object.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <map>
#include <optional>

#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// The two maps are filled together: the lowered name finds the number, and the number finds the
// name in its first spelling. Numbers are handed out upwards and not reused.
struct Registry {
    std::map<CString, UINT> byFoldedName;
    std::map<UINT, CString> names;
    UINT next = 0xC000;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The desktop type of a format: one per name regardless of case.
QString MimeOf(UINT format)
{
    // The lowered name is written as hexadecimal UTF-8, so spaces and other signs cannot upset the
    // type: "AB" ends in 6162. An unregistered number gives an empty type, which callers treat as
    // no format.
    const CString name = GetClipboardFormatName(format);
    if (name.IsEmpty())
        return {};
    return QStringLiteral("application/x-vesk-") + ToQt(name.Lower()).toUtf8().toHex();
}

// The clipboard's formats, asked once per change of its contents. The
// commands' states ask on every idle pass, and on X each ask is a round trip
// to the server and to the clipboard's owner; a change, also by another
// program, is reported by the toolkit.
class ClipboardFormats {
public:
    bool Has(const QString& type)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // The QPointer turns null when the clipboard object is destroyed, so a new one is noticed,
        // connected and asked again.
        if (clipboard != watched_) {
            watched_ = clipboard;
            formats_.reset();
            QObject::connect(clipboard, &QClipboard::changed, clipboard, [this](QClipboard::Mode mode) {
                // Changes of the mouse selection are ignored, since only the ordinary clipboard is
                // cached.
                if (mode == QClipboard::Clipboard)
                    formats_.reset();
            });
        }
        if (!formats_) {
            const QMimeData* mime = clipboard->mimeData();
            // An empty list is a remembered answer too; only a reset optional leads to a new
            // request.
            formats_ = mime ? mime->formats() : QStringList();
        }
        return formats_->contains(type);
    }

private:
    QPointer<QClipboard> watched_;
    std::optional<QStringList> formats_;
};

ClipboardFormats& clipboardFormats()
{
    static ClipboardFormats f;
    return f;
}
}  // namespace

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name)
        return 0;
    Registry& r = registry();
    const CString folded = CString(name).Lower();
    if (auto it = r.byFoldedName.find(folded); it != r.byFoldedName.end())
        return it->second;
    const UINT id = r.next++;
    r.byFoldedName[folded] = id;
    r.names[id] = name;
    return id;
}

CString GetClipboardFormatName(UINT format)
{
    auto it = registry().names.find(format);
    return it == registry().names.end() ? CString() : it->second;
}

void COleDataSource::CacheGlobalData(UINT format, std::string bytes)
{
    // A second block for the same format replaces the first, so SetClipboard meets each format
    // once.
    for (auto& [f, b] : blocks_)
        if (f == format) {
            b = std::move(bytes);
            return;
        }
    blocks_.emplace_back(format, std::move(bytes));
}

void COleDataSource::SetClipboard()
{
    EnsureUiApplication();
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : blocks_) {
        const QString type = MimeOf(format);
        if (!type.isEmpty())
            mime->setData(type, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    // Qt takes ownership of mime, so it is not deleted here. The blocks were copied and stay in
    // this object, which can be put on the clipboard again.
    QGuiApplication::clipboard()->setMimeData(mime);
}

BOOL COleDataObject::IsDataAvailable(UINT format) const
{
    EnsureUiApplication();
    const QString type = MimeOf(format);
    return !type.isEmpty() && clipboardFormats().Has(type);
}

std::optional<std::string> COleDataObject::GetData(UINT format) const
{
    EnsureUiApplication();
    // The data itself is always asked for, not taken from what was seen.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = MimeOf(format);
    // No value means the format is absent; a block that is present but empty comes back as an
    // empty string.
    if (!mime || type.isEmpty() || !mime->hasFormat(type))
        return std::nullopt;
    const QByteArray data = mime->data(type);
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

std::unique_ptr<CMemFile> COleDataObject::GetFileData(UINT format) const
{
    auto data = GetData(format);
    if (!data)
        return nullptr;
    return std::make_unique<CMemFile>(std::string_view(*data));
}

void SetClipboardText(const CString& text)
{
    EnsureUiApplication();
    QGuiApplication::clipboard()->setText(ToQt(text));
}

CString GetClipboardText()
{
    EnsureUiApplication();
    return FromQt(QGuiApplication::clipboard()->text());
}

void EmptyClipboard()
{
    EnsureUiApplication();
    QGuiApplication::clipboard()->clear();
}

}  // namespace vesk
