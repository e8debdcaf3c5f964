/*
 * Turns dialog template coordinates into pixels: a face name is mapped to a font family, that font
 * is measured to get its base units, and the two converters scale by those units.
 */
#include "platform/ui/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "platform/base/Helpers.h"
#include "platform/base/CString.h"
#include "platform/ui/WinApp.h"

namespace vesk {

std::string SubstituteFace(const std::string& face)
{
    static const char* const sans[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Arial", "Tahoma", "Helv", "System", ""};
    for (const char* s : sans)
        if (CString(face).EqualsNoCase(CString(s)))
            return "Liberation Sans";
    if (CString(face).EqualsNoCase(CString("Times New Roman")))
        return "Liberation Serif";
    if (CString(face).EqualsNoCase(CString("Courier New")) || CString(face).EqualsNoCase(CString("Courier")))
        return "Liberation Mono";
    // A face outside the lists goes through unchanged, and Qt picks a fallback if it is not
    // installed.
    return face;
}

DialogBaseUnits BaseUnitsOfFont(const std::string& face, int points)
{
    // Qt needs its application object before a font can be measured.
    EnsureUiApplication();
    QFont font(QString::fromStdString(SubstituteFace(face)));
    // A point is 96/72 pixels on the screens the templates were laid out for.
    font.setPixelSize(std::max(1, MulDiv(points, 96, 72)));
    QFontMetrics metrics(font);
    const int width52 = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits units;
    // Integer halving that rounds up: a 52-letter width of 364 gives 364 / 26 = 14, then (14 + 1)
    // / 2 = 7 pixels.
    units.avgCharWidth = (width52 / 26 + 1) / 2;
    units.charHeight = metrics.ascent() + metrics.descent();
    return units;
}

// With an average width of 7, x = 9 gives 63 / 4 = 15.75, so 16 pixels.
int DluToPixelsX(int x, const DialogBaseUnits& units) { return MulDiv(x, units.avgCharWidth, 4); }
int DluToPixelsY(int y, const DialogBaseUnits& units) { return MulDiv(y, units.charHeight, 8); }

}  // namespace vesk
