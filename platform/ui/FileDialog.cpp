/*
 * Runs the open and save dialog on a Qt QFileDialog whose list shows types, sizes and dates in
 * Dutch, with an optional preview. The constructor splits the filter string; DoModal then hands
 * the work to an active DialogRunner, or copies flags, title, folder, filters and start name into
 * the Qt dialog. On OK both ways end in SetChosenPath, which stores the path that the name getters
 * cut up, so those getters give empty text until a path is chosen. MatchesFilePattern does its own
 * matching on bytes, apart from the globs that the Qt dialog receives.
 */
#include "platform/ui/FileDialog.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImage>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>
#include <QTreeView>
#include <QXmlStreamReader>
#include <mutex>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/base/Helpers.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// The Dutch name of a file type from the system's type database (the
// toolkit's own names follow the program's locale, not its language), or
// an empty text when the database has none.
QString DutchTypeName(const QString& mimeName)
{
    // The cache is shared by all callers, and the file model asks from its own thread, so the lock
    // is held from the lookup to the insert.
    static std::mutex mutex;
    static QHash<QString, QString> names;
    std::lock_guard lock(mutex);
    if (auto it = names.constFind(mimeName); it != names.constEnd())
        return *it;
    QString name;
    // A type name holds a slash, so "text/plain" leads to mime/text/plain.xml. When no data folder
    // has the file, locate gives an empty path and the open fails, which leaves the name empty.
    QFile file(QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/") + mimeName + ".xml"));
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        // Stops at the first Dutch comment that has text. atEnd is also true after a parse error,
        // so a damaged file ends the loop too.
        while (!xml.atEnd() && name.isEmpty())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("comment") &&
                xml.attributes().value(QLatin1String("xml:lang")) == QLatin1String("nl"))
                name = xml.readElementText();
    }
    // An empty result is stored as well: a type without a Dutch name costs one search, not one for
    // each listed file.
    names.insert(mimeName, name);
    return name;
}

// The type column in Dutch: a folder is a "Bestandsmap", a known type has its
// Dutch name, and a file the system knows nothing about is named by its
// extension, as "K01-bestand", where the toolkit would say "unknown".
class FileTypeNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Bestandsmap");
        if (info.isFile()) {
            // Matching by extension judges the name alone, so filling the column does not open the
            // files in the folder.
            const QMimeType mime = mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
            if (mime.isDefault()) {
                const QString suffix = info.suffix();
                return suffix.isEmpty() ? QStringLiteral("Bestand") : suffix.toUpper() + QStringLiteral("-bestand");
            }
            const QString dutch = DutchTypeName(mime.name());
            if (!dutch.isEmpty())
                return dutch;
        }
        // Reached by known types that have no Dutch name and by entries that are neither file nor
        // folder.
        return QFileIconProvider::type(info);
    }

private:
    QMimeDatabase mimes_;
};

// Sizes and dates in the Dutch forms of the platform's file list: "12 kB"
// (whole kilobytes, rounded up) and "13-12-2026 09:05".
class DutchFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The dialog makes its file model the source of this proxy. With another kind of source
        // the cast gives null and the cells keep their usual text.
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QFileInfo info = files->fileInfo(mapToSource(index));
            if (index.column() == 3)
                return info.lastModified().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
            if (info.isDir())
                return QString();
            // Adding 1023 before the division rounds up: 1 byte gives 1 kB, 1025 bytes give 2 kB,
            // and an empty file stays at 0 kB.
            return QLocale(QLocale::Dutch, QLocale::Netherlands).toString((info.size() + 1023) / 1024) +
                   QStringLiteral(" kB");
        }
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QIdentityProxyModel::data(index, role);
    }
};

// The list's size, type and date columns as wide as what they show.
void FitFileColumns(QFileDialog& dlg)
{
    // Both objects belong to the toolkit's own dialog and are found by name or type; if either is
    // missing the columns keep their default widths.
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dlg.findChild<QFileSystemModel*>();
    if (!view || !files)
        return;
    // The last section would otherwise take the spare width, which is meant for the name in column
    // 0.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c <= 3; ++c)
        view->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

// "*.zvl" as a pattern the toolkit matches without regard to case: "*.[zZ][vV][lL]".
QString CaseFreePattern(const CString& pattern)
{
    QString out;
    for (QChar ch : ToQt(pattern)) {
        // Characters without case, such as '*', '.' and digits, are copied unchanged: "*.k01"
        // becomes "*.[kK]01".
        const QChar lo = ch.toLower(), up = ch.toUpper();
        if (lo != up)
            out += QStringLiteral("[%1%2]").arg(lo, up);
        else
            out += ch;
    }
    return out;
}

// Compares the zero-terminated name n with pattern p byte by byte. After a mismatch the latest '*'
// takes one more byte and the pattern resumes just behind it. With "a.b.txt" and "*.txt" the star
// first takes "a", fails on "b" against "t", then grows to "a.b" and the rest fits.
bool Match(const unsigned char* n, const unsigned char* p)
{
    // Iterative * matching with one back-track point.
    const unsigned char* star = nullptr;
    const unsigned char* retry = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            retry = n;
        } else if (*p == '?' || (*p && ToLower1252(*p) == ToLower1252(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++retry;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern must be stars, which can match nothing:
    // "a" fits "a*" but not "a?".
    while (*p == '*')
        ++p;
    return *p == 0;
}



// The program paints the preview through a device context.
class PreviewArea : public QWidget {
public:
    using Painter = std::function<void(gfx::DeviceContext&, const gfx::Rect&)>;
    PreviewArea(QWidget* parent, Painter painter) : QWidget(parent), painter_(std::move(painter)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A fresh white surface is made for each paint, so the painter has to draw the whole area
        // each time. The minimum of 1 keeps a collapsed widget from asking for an empty surface.
        gfx::RasterSurface surface(std::max(1, width()), std::max(1, height()), gfx::RGB(255, 255, 255));
        gfx::RasterBackend backend(surface);
        gfx::DeviceContext dc(backend);
        painter_(dc, gfx::Rect{0, 0, surface.width(), surface.height()});
        QPainter p(this);
        // QImage wraps the surface's pixels without copying them, so the surface must stay alive
        // until drawImage is done. A row is four bytes per pixel.
        p.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(surface.pixels().data()), surface.width(), surface.height(),
                                 surface.width() * 4, QImage::Format_RGB32));
    }

private:
    Painter painter_;
};
}  // namespace

// Splits at '|' first and pairs the parts afterwards. "Tekst|*.txt;*.log||" gives "Tekst",
// "*.txt;*.log" and an empty part, hence one filter with two patterns. A last text without a
// pattern part is dropped.
std::vector<FileFilter> ParseFileFilter(const CString& filter)
{
    std::vector<FileFilter> out;
    std::vector<CString> parts;
    int start = 0;
    const int len = filter.GetLength();
    while (start < len) {
        int bar = filter.Find('|', start);
        if (bar < 0)
            bar = len;
        parts.push_back(filter.Mid(start, bar - start));
        start = bar + 1;
    }
    // Pairs of text and patterns; an empty text ends the list ("||").
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty())
            break;
        FileFilter f;
        f.text = parts[i];
        int ps = 0;
        const CString& pats = parts[i + 1];
        while (ps <= pats.GetLength()) {
            int semi = pats.Find(';', ps);
            if (semi < 0)
                semi = pats.GetLength();
            CString p = pats.Mid(ps, semi - ps);
            // Blanks around a pattern are removed, and pieces that end up empty, as after a
            // closing ';', are skipped.
            p.Trim();
            if (!p.IsEmpty())
                f.patterns.push_back(p);
            ps = semi + 1;
        }
        // An entry is kept even when it has no patterns, so the 1-based filter index still counts
        // the entries as the string lists them.
        out.push_back(std::move(f));
    }
    return out;
}

bool MatchesFilePattern(const CString& name, const CString& pattern)
{
    // "*.*" means every file, with or without an extension.
    if (pattern == "*.*" || pattern == "*")
        return true;
    return Match(name.bytes(), pattern.bytes());
}

// --- CFileDialog

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : open_(bOpenFileDialog), defExt_(lpszDefExt ? lpszDefExt : ""), fileName_(lpszFileName ? lpszFileName : ""),
      filters_(ParseFileFilter(lpszFilter ? lpszFilter : "")), parent_(pParentWnd)
{
    m_ofn.Flags = dwFlags;
}

// The path is stored before the test because GetFileExt reads path_. For a save dialog "brief"
// becomes "brief.txt" with either "txt" or ".txt" as default extension, while "brief.doc" stays as
// it is.
void CFileDialog::SetChosenPath(const CString& path)
{
    path_ = path;
    if (!open_ && !defExt_.IsEmpty() && GetFileExt().IsEmpty() && !path_.IsEmpty())
        path_ += (defExt_.GetAt(0) == '.' ? "" : ".") + defExt_;
}

int CFileDialog::DoModal()
{
    ModalLoopScope modal;
    if (DialogRunner* runner = DialogRunner::Active()) {
        const int answer = runner->RunFileDialog(*this);
        // Completes a path the runner has set. If it already went through SetChosenPath the
        // extension is there and nothing is added twice.
        if (answer == IDOK)
            SetChosenPath(path_);
        return answer;
    }
    EnsureUiApplication();
    // The dialog's file model asks the provider from its own thread until the
    // dialog is gone: the provider outlives the dialog.
    FileTypeNames typeNames;
    QFileDialog dlg(DialogOwnerWidget(parent_));
    // The icon provider, the proxy model, the column widths and the preview all need the toolkit's
    // own widgets, which a native dialog does not have.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setIconProvider(&typeNames);
    // The dialog is the proxy's parent and deletes it.
    dlg.setProxyModel(new DutchFileColumns(&dlg));
    FitFileColumns(dlg);
    // Room for the name beside the columns.
    dlg.resize(std::max(dlg.width(), 780), std::max(dlg.height(), 440));
    dlg.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(open_ ? ((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile)
                          : QFileDialog::AnyFile);
    // The toolkit asks before overwriting by default, so the missing flag has to switch that off.
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!m_ofn.lpstrTitle.IsEmpty())
        dlg.setWindowTitle(ToQt(m_ofn.lpstrTitle));
    if (!m_ofn.lpstrInitialDir.IsEmpty())
        dlg.setDirectory(ToQt(m_ofn.lpstrInitialDir));
    QStringList names;
    for (const FileFilter& f : filters_) {
        QStringList pats;
        for (const CString& p : f.patterns)
            pats << CaseFreePattern(p);
        // The toolkit reads its globs from between the parentheses, separated by spaces.
        names << QStringLiteral("%1 (%2)").arg(ToQt(f.text), pats.join(' '));
    }
    if (!names.isEmpty()) {
        // The user reads the filter's own text; the case-free globs behind it are the toolkit's business.
        dlg.setOption(QFileDialog::HideNameFilterDetails, true);
        dlg.setNameFilters(names);
        // Filter 1 is names[0]. An index of 0 gives -1 and, like one past the end, leaves the
        // toolkit's own choice.
        const int index = static_cast<int>(m_ofn.nFilterIndex) - 1;
        if (index >= 0 && index < names.size())
            dlg.selectNameFilter(names[index]);
    }
    // The toolkit completes a bare name with this suffix itself, so its overwrite question is
    // about the completed name.
    if (!defExt_.IsEmpty())
        dlg.setDefaultSuffix(ToQt(defExt_.GetAt(0) == '.' ? defExt_.Mid(1) : defExt_));
    if (!fileName_.IsEmpty())
        dlg.selectFile(ToQt(fileName_));
    PreviewArea* preview = nullptr;
    if (m_onPaintPreview)
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
            preview = new PreviewArea(&dlg, m_onPaintPreview);
            preview->setObjectName(QStringLiteral("veskPreview"));
            preview->setFixedSize(m_previewSize.cx, m_previewSize.cy);
            // The column number equals the column count, which opens a new column to the right of
            // the existing ones.
            grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
            // Room for the folder box and the file list beside the preview.
            dlg.resize(std::max(dlg.width(), 780 + m_previewSize.cx), std::max(dlg.height(), 440));
        }
    // The connection ends with dlg, which is local, so the captured pointers hold for its whole
    // life. update() merely schedules a repaint, so the program has handled the new path before it
    // paints.
    if (m_onSelectionChanged || preview)
        QObject::connect(&dlg, &QFileDialog::currentChanged, &dlg, [this, preview](const QString& p) {
            if (m_onSelectionChanged)
                m_onSelectionChanged(FromQt(p));
            if (preview)
                preview->update();
        });
    // Cancelling leaves path_ as it was.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return IDCANCEL;
    SetChosenPath(FromQt(dlg.selectedFiles().front()));
    return IDOK;
}

// Cuts at the last separator of either kind. Without one, cut is -1 and the whole path is the
// name.
CString CFileDialog::GetFileName() const
{
    const int cut = std::max(path_.ReverseFind('/'), path_.ReverseFind('\\'));
    return path_.Mid(cut + 1);
}

// Searches the name alone, so a dot in a folder does not count: "/werk.map/brief" has no
// extension, and "a.tar.gz" has "gz".
CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    const int cut = std::max(path_.ReverseFind('/'), path_.ReverseFind('\\'));
    return cut < 0 ? CString() : path_.Left(cut);
}


}  // namespace vesk
