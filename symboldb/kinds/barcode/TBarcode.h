#pragma once
// A one-dimensional barcode of one of 23 symbologies, drawn as filled bars
// onto a device context, optionally turned and labelled. The text is first
// encoded as a line string: one character per bar or space, left to right.

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {
class DeviceContext;
}

namespace vesk::glarvin {

enum TBarcodeType {
    bcCode_2_5_interleaved,
    bcCode_2_5_industrial,
    bcCode_2_5_matrix,
    bcCode39,
    bcCode39Extended,
    bcCode128A,
    bcCode128B,
    bcCode128C,
    bcCode93,
    bcCode93Extended,
    bcCodeMSI,
    bcCodePostNet,
    bcCodeCodabar,
    bcCodeEAN8,
    bcCodeEAN13,
    bcCodeUPC_A,
    bcCodeUPC_E0,
    bcCodeUPC_E1,
    bcCodeUPC_Supp2,
    bcCodeUPC_Supp5,
    bcCodeEAN128A,
    bcCodeEAN128B,
    bcCodeEAN128C,
};
inline constexpr int kBarcodeTypeCount = 23;

enum TBarcodeOption { bcoNone, bcoCode, bcoTyp, bcoBoth };
enum TShowTextPosition { stpTopLeft, stpTopRight, stpTopCenter, stpBottomLeft, stpBottomRight, stpBottomCenter };
enum TCheckSumMethod { csmNone, csmModulo10 };

// Every failure of the component: bad data, an unknown type, a broken line string.
class EBarcodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The label font: face, size in points, colour. The height value is the
// negative pixel height at 96 pixels per inch, as a screen font has.
struct TBarcodeFont {
    CString name = "MS Sans Serif";
    int size = 8;
    gfx::COLORREF color = 0;
    int Height() const { return -((size * 96 + 36) / 72); }
};

class TBarcode {
public:
    using ChangeEvent = std::function<void(TBarcode&)>;

    TBarcode() = default;
    virtual ~TBarcode() = default;
    TBarcode(const TBarcode&) = delete;
    TBarcode& operator=(const TBarcode&) = delete;

    // Copies everything but the label font.
    void Assign(const TBarcode& source);

    int Height() const { return height_; }
    void SetHeight(int v) { set(height_, v); }
    const CString& Text() const { return text_; }
    void SetText(const CString& v) { set(text_, v); }
    int Top() const { return top_; }
    void SetTop(int v) { set(top_, v); }
    int Left() const { return left_; }
    void SetLeft(int v) { set(left_, v); }
    int Modul() const { return modul_; }
    // Only 1 to 49 are taken; every accepted value notifies.
    void SetModul(int v);
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { set(ratio_, v); }
    TBarcodeType Typ() const { return typ_; }
    void SetTyp(TBarcodeType v) { set(typ_, v); }
    bool Checksum() const { return checksum_; }
    void SetChecksum(bool v) { set(checksum_, v); }
    double Angle() const { return angle_; }
    void SetAngle(double v) { set(angle_, v); }
    TBarcodeOption ShowText() const { return showText_; }
    void SetShowText(TBarcodeOption v) { set(showText_, v); }
    TShowTextPosition ShowTextPosition() const { return showTextPosition_; }
    void SetShowTextPosition(TShowTextPosition v) { set(showTextPosition_, v); }
    const TBarcodeFont& ShowTextFont() const { return font_; }
    void SetShowTextFont(const TBarcodeFont& font);

    TCheckSumMethod CheckSumMethod = csmModulo10;
    gfx::COLORREF Color = gfx::RGB(255, 255, 255);
    gfx::COLORREF ColorBar = gfx::RGB(0, 0, 0);
    ChangeEvent OnChange;

    // The whole width in pixels. Building the line string may change Ratio
    // and Text (clamps, padding, check digits), as drawing does.
    int Width();
    // Scales Modul so that the barcode becomes about this wide.
    void SetWidth(int width);

    void DrawBarcode(gfx::DeviceContext& dc);
    CString GetTypText() const;
    // The line string of the current text (what DrawBarcode draws).
    std::string MakeData();

    static CString CheckSumModulo10(const CString& data);
    CString DoCheckSumming(const CString& data) const;

    // The width of one line character with the current element widths.
    int LineWidth(char lineChar) const;

protected:
    virtual void DoChange();

private:
    template <typename T>
    void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        DoChange();
    }

    void DoLines(const std::string& lines, gfx::DeviceContext& dc);
    void DrawText(gfx::DeviceContext& dc);
    int widthOf(const std::string& lines) const;

    std::string encode();
    std::string code25Interleaved();
    std::string code25Industrial();
    std::string code25Matrix();
    std::string code39(const CString& text);
    std::string code39Extended();
    std::string code128();
    std::string code93(const CString& text);
    std::string code93Extended();
    std::string codeMsi();
    std::string codePostNet();
    std::string codeCodabar();
    std::string codeEan8();
    std::string codeEan13();
    std::string codeUpcA();
    std::string codeUpcE();
    std::string codeSupp(int digits);

    int height_ = 0;
    CString text_;
    int top_ = 0;
    int left_ = 0;
    int modul_ = 1;
    double ratio_ = 2.0;
    TBarcodeType typ_ = bcCodeEAN13;
    bool checksum_ = false;
    double angle_ = 0.0;
    TBarcodeOption showText_ = bcoNone;
    TShowTextPosition showTextPosition_ = stpTopLeft;
    TBarcodeFont font_;

    // Element widths w0..w3 in pixels, worked out before each use. Plain ints:
    // a large module times ratio must not wrap round to a negative width.
    int widths_[4] = {1, 2, 3, 4};
    bool notifying_ = false;
};

}  // namespace vesk::glarvin
