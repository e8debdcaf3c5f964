/*
 * Runs the font dialog on a Qt QFontDialog, converting between a logical-font record and QFont and
 * adding a Dutch colour list when CF_EFFECTS is set. The constructor copies the caller's record
 * into m_lf, and DoModal starts from that copy, through an active DialogRunner or the Qt dialog.
 * An accepted font goes through SetChosenFont, which updates m_lf, the point size and the caller's
 * record together. Cancelling the Qt dialog changes none of them.
 */
#include "platform/ui/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "platform/base/Helpers.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// At 96 pixels and 72 points to the inch, 12 points give 16 pixels.
int PixelHeightOfPoints(int points) { return MulDiv(points, 96, 72); }

struct NamedColour {
    COLORREF colour;
    const char* name;
};

// The colour list of the font dialog's effects, in its order and with its names.
constexpr NamedColour kFontColours[] = {
    {gfx::RGB(0, 0, 0), "Zwart"},          {gfx::RGB(128, 0, 0), "Kastanjebruin"}, {gfx::RGB(0, 128, 0), "Groen"},
    {gfx::RGB(128, 128, 0), "Olijfgroen"}, {gfx::RGB(0, 0, 128), "Marineblauw"},   {gfx::RGB(128, 0, 128), "Paars"},
    {gfx::RGB(0, 128, 128), "Groenblauw"}, {gfx::RGB(128, 128, 128), "Grijs"},     {gfx::RGB(192, 192, 192), "Zilver"},
    {gfx::RGB(255, 0, 0), "Rood"},         {gfx::RGB(0, 255, 0), "Limoengroen"},   {gfx::RGB(255, 255, 0), "Geel"},
    {gfx::RGB(0, 0, 255), "Blauw"},        {gfx::RGB(255, 0, 255), "Fuchsia"},     {gfx::RGB(0, 255, 255), "Aqua"},
    {gfx::RGB(255, 255, 255), "Wit"},
};

// A COLORREF keeps red in its lowest byte, so 0x000080 becomes (128, 0, 0).
QColor ToQColor(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QIcon Swatch(COLORREF c)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(ToQColor(c));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline of drawRect reaches one pixel beyond the given width and height; without the -1
    // the right and bottom edges would fall off the pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

// The toolkit's dialog keeps underline and strike-out in a group of their
// own: the colour list joins them there, and the sample shows the colour.
// Returns the list; its items carry their colour values.
QComboBox* AddColourChoice(QFontDialog& dlg, COLORREF start)
{
    // Drops the top byte, which is no part of the colour and would spoil the comparison with the
    // list.
    start &= 0xFFFFFF;
    QGroupBox* effects = nullptr;
    QLineEdit* sample = nullptr;
    // The groups are told apart by content: the one with check boxes holds the effects, another
    // one with a line edit holds the sample.
    for (QGroupBox* box : dlg.findChildren<QGroupBox*>()) {
        if (!box->findChildren<QCheckBox*>().isEmpty())
            effects = box;
        else if (auto* edit = box->findChild<QLineEdit*>())
            sample = edit;
    }
    // Without an effects group that has a layout, the label and list go into the dialog itself.
    QWidget* home = effects && effects->layout() ? static_cast<QWidget*>(effects) : &dlg;
    auto* label = new QLabel(QStringLiteral("&Kleur:"), home);
    auto* combo = new QComboBox(home);
    combo->setObjectName(QStringLiteral("kleur"));
    combo->setIconSize(QSize(24, 14));
    label->setBuddy(combo);
    int current = -1;
    for (const NamedColour& c : kFontColours) {
        if (c.colour == start)
            current = combo->count();
        combo->addItem(Swatch(c.colour), QString::fromLatin1(c.name), QVariant::fromValue<uint>(c.colour));
    }
    // A colour of the caller's that the list lacks stays offered, so that OK keeps it.
    if (current < 0) {
        current = combo->count();
        combo->addItem(Swatch(start), QStringLiteral("Aangepast"), QVariant::fromValue<uint>(start));
    }
    if (home == effects) {
        effects->layout()->addWidget(label);
        effects->layout()->addWidget(combo);
    } else if (QLayout* layout = dlg.layout()) {
        layout->addWidget(label);
        layout->addWidget(combo);
    }
    auto showColour = [combo, sample](int) {
        if (!sample)
            return;
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Text, ToQColor(combo->currentData().toUInt()));
        sample->setPalette(palette);
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, showColour);
    combo->setCurrentIndex(current);
    // Filling the list has already made item 0 current, so selecting "Zwart" sends no change
    // signal; this call colours the sample in that case too.
    showColour(current);
    return combo;
}
}  // namespace


// The caller's pointer is kept as well as the copy, so the record must outlive the dialog:
// SetChosenFont writes to it.
CFontDialog::CFontDialog(gfx::LOGFONT* lplfInitial, DWORD dwFlags, void*, CWnd* pParentWnd) : parent_(pParentWnd)
{
    m_cf.Flags = dwFlags;
    m_cf.lpLogFont = lplfInitial;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

void CFontDialog::SetChosenFont(const gfx::LOGFONT& lf)
{
    m_lf = lf;
    // Tenths of a point from the character height at 96 pixels per inch.
    const int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // The sign of the height is dropped first: -16 counts as 16 pixels and gives 120, which is 12
    // points.
    m_cf.iPointSize = MulDiv(pixels, 720, 96);
    if (m_cf.lpLogFont)
        *m_cf.lpLogFont = lf;
}

void CFontDialog::GetCurrentFont(gfx::LOGFONT* lplf) const
{
    if (lplf)
        *lplf = m_lf;
}

int CFontDialog::DoModal()
{
    ModalLoopScope modal;
    if (DialogRunner* runner = DialogRunner::Active()) {
        const int answer = runner->RunFontDialog(*this);
        // Brings the point size and the caller's record in line with the font the runner left in
        // m_lf.
        if (answer == IDOK)
            SetChosenFont(m_lf);
        return answer;
    }
    EnsureUiApplication();
    QFont initial(QString::fromStdString(SubstituteFace(CString(m_lf.lfFaceName).ToUtf8())));
    // A height of 0 asks for no particular size, so the toolkit's default stays.
    if (m_lf.lfHeight != 0)
        initial.setPixelSize(std::abs(m_lf.lfHeight));
    initial.setBold(m_lf.lfWeight >= 600);
    initial.setItalic(m_lf.lfItalic != 0);
    initial.setUnderline(m_lf.lfUnderline != 0);
    initial.setStrikeOut(m_lf.lfStrikeOut != 0);
    QFontDialog dlg(initial, DialogOwnerWidget(parent_));
    dlg.setOption(QFontDialog::DontUseNativeDialog, true);
    QComboBox* colours = (m_cf.Flags & CF_EFFECTS) != 0 ? AddColourChoice(dlg, m_cf.rgbColors) : nullptr;
    if (dlg.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QFont chosen = dlg.selectedFont();
    // Starting from m_lf keeps the fields that the dialog does not offer.
    gfx::LOGFONT lf = m_lf;
    // Cut to 31 characters, the room a logical font has for a face name beside its closing zero.
    lf.lfFaceName = CString::FromUtf8(chosen.family().toStdString()).Left(31).str();
    // A font sized in pixels reports a point size of -1, so its pixels are converted: 16 pixels
    // give 12 points, stored below as a height of -16.
    const int points = chosen.pointSize() > 0 ? chosen.pointSize() : MulDiv(chosen.pixelSize(), 72, 96);
    lf.lfHeight = -PixelHeightOfPoints(points);
    lf.lfWeight = chosen.bold() ? 700 : 400;
    lf.lfItalic = chosen.italic() ? 1 : 0;
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    SetChosenFont(lf);
    // The list belongs to dlg, so its colour is read before the dialog goes out of scope.
    if (colours)
        m_cf.rgbColors = static_cast<COLORREF>(colours->currentData().toUInt());
    return IDOK;
}


}  // namespace vesk
