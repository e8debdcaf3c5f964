#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>

#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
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
    const CString name = GetClipboardFormatName(format);
    if (name.IsEmpty())
        return {};
    return QStringLiteral("application/x-vesk-") + ToQt(name.Lower()).toUtf8().toHex();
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
    QGuiApplication::clipboard()->setMimeData(mime);
}

BOOL COleDataObject::IsDataAvailable(UINT format) const
{
    EnsureUiApplication();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = MimeOf(format);
    return mime && !type.isEmpty() && mime->hasFormat(type);
}

std::optional<std::string> COleDataObject::GetData(UINT format) const
{
    if (!IsDataAvailable(format))
        return std::nullopt;
    const QByteArray data = QGuiApplication::clipboard()->mimeData()->data(MimeOf(format));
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
