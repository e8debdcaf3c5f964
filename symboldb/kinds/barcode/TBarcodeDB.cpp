/*
 * Draws a barcode for a concept code and synonym number, and hands out counted records that stand
 * for such pairs. A draw or size request first has its modifiers resolved to one selector
 * character, which picks a row of the symbology table. The text is then built to suit that row,
 * and the barcode is encoded once as a test before it is used. Requests by record look the record
 * up in Handles and continue on the same path. Handles owns the records, so a pointer from GetData
 * is good only until the last matching ReleaseData.
 */
#include "symboldb/kinds/barcode/TBarcodeDB.h"

#include <cmath>

#include "platform/gfx/DeviceContext.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

// The letters flag picks the prefix DWC or DWP instead of 830 or 831. The fixedLength value is the
// longest text allowed, with 0 for no limit of its own.
struct Selector {
    char ch;
    TBarcodeType type;
    bool letters;
    int fixedLength;
};

// Modifiers 52..70 choose the symbology by the character with that code.
// Fixed lengths leave room for the check digit the barcode adds.
constexpr Selector kSelectors[] = {
    {'4', bcCode_2_5_interleaved, false, 0}, {'5', bcCode_2_5_industrial, false, 0},
    {'6', bcCode_2_5_matrix, false, 0},      {'7', bcCode39, true, 0},
    {'8', bcCode39Extended, true, 0},        {'9', bcCode128A, true, 0},
    {':', bcCode128B, true, 0},              {';', bcCode128C, false, 0},
    {'<', bcCode93, true, 0},                {'=', bcCode93Extended, true, 0},
    {'>', bcCodeMSI, false, 17},             {'?', bcCodePostNet, false, 0},
    {'@', bcCodeCodabar, false, 0},          {'A', bcCodeUPC_A, false, 12},
    {'B', bcCodeEAN8, false, 7},             {'C', bcCodeEAN13, false, 13},
    {'D', bcCodeEAN128A, true, 0},           {'E', bcCodeEAN128B, true, 0},
    {'F', bcCodeEAN128C, false, 0},
};

const Selector* FindSelector(char ch)
{
    for (const Selector& s : kSelectors)
        if (s.ch == ch)
            return &s;
    return nullptr;
}

bool HasCheckDigit(TBarcodeType t) { return t == bcCodeEAN13 || t == bcCodeUPC_A || t == bcCodeEAN8; }

// A string already at or past the length comes back whole, so 123 padded to 2 stays 123; nothing
// is cut here.
CString PadZeros(CString s, int length)
{
    while (s.GetLength() < length)
        s = "0" + s;
    return s;
}

}  // namespace

TBarcodeDB::TBarcodeDB()
{
    // Fixed-length text and EAN-13: 67 is the character code of C in the selector table.
    DefaultModifiers.Include(50);
    DefaultModifiers.Include(67);
}

void TBarcodeDB::CreateFromIni(TGlarvinIniFile* ini, const CString& section)
{
    TDatabase::CreateFromIni(ini, section, nullptr);
}

bool TBarcodeDB::Open(std::uint8_t mode)
{
    // Nothing to read; the database answers for reading only.
    return (mode & omReadForEdit) == 0 || (mode & omRead) != 0;
}

void TBarcodeDB::GetSupportedModifiers(TModifiers& modifiers)
{
    modifiers = TModifiers{};
    for (int m = 50; m <= 70; ++m)
        modifiers.Include(m);
}

void TBarcodeDB::GetCCList(TIntegerList& list)
{
    if (IDatabaseManager* manager = DatabaseManager())
        if (auto* names = dynamic_cast<TVocabulary*>(manager->NamesDatabase()))
            names->GetCCList(list);
}

std::int32_t TBarcodeDB::HasCC(std::int32_t cc)
{
    if (Container())
        return Container()->GetSynCount(cc);
    // Without a container there is no synonym count to ask for, so a known code counts as 1 and
    // GetData then refuses synonym 2 and above.
    if (IDatabaseManager* manager = DatabaseManager())
        if (auto* names = dynamic_cast<TVocabulary*>(manager->NamesDatabase()))
            return names->HasCC(cc) > 0 ? 1 : -1;
    return -1;
}

// Asking again for a pair shares its record and adds a hold, so each successful call needs its own
// ReleaseData. A new record starts with RefCount 1 for this first hold. On refusal data is left
// untouched.
bool TBarcodeDB::GetData(std::int32_t cc, int syn, TListObject*& data)
{
    const std::int32_t n = HasCC(cc);
    if (n <= 0 || n < syn)
        return false;
    for (const auto& h : Handles)
        if (h->CC == cc && h->Syn == syn) {
            ++h->RefCount;
            data = h.get();
            return true;
        }
    auto record = std::make_unique<TBcHandleData>();
    record->CC = cc;
    record->Syn = syn;
    // A public handle is the code and synonym in one number; it needs a synonym of
    // at least 1 and must not be held by another pair already.
    std::int32_t handle = 0;
    // Worked out in 64 bits because the product can pass the 32-bit range. Code 1234 with synonym
    // 1 gives 185101. Code 1 with synonym 151 and code 2 with synonym 1 both give 301, which is
    // why a clash has to be looked for.
    const long long publicHandle = static_cast<long long>(cc) * 150 + syn;
    bool taken = false;
    for (const auto& h : Handles)
        taken = taken || h->Handle == publicHandle;
    if (IsPrivateCC(cc) || syn < 1 || taken || publicHandle >= kFirstPrivateHandle)
        handle = NextPrivateHandle++;
    else
        handle = static_cast<std::int32_t>(publicHandle);
    record->Handle = handle;
    data = record.get();
    Handles.push_back(std::move(record));
    return true;
}

// Compares addresses without reading through data, so null finds nothing and the callers answer
// false.
TBcHandleData* TBarcodeDB::find(TListObject* data) const
{
    for (const auto& h : Handles)
        if (h.get() == data)
            return h.get();
    return nullptr;
}

bool TBarcodeDB::ReleaseData(TListObject* data)
{
    for (auto it = Handles.begin(); it != Handles.end(); ++it)
        if (it->get() == data) {
            // Dropping the last hold destroys the record and invalidates the iterator, so the loop
            // must end here.
            if (--(*it)->RefCount <= 0)
                Handles.erase(it);
            return true;
        }
    return false;
}

CString TBarcodeDB::BarcodeTextOf(std::int32_t cc, int syn, char selector, bool fixedLength)
{
    const Selector* s = FindSelector(selector);
    const bool isPrivate = IsPrivateCC(cc);
    const CString prefix = s && s->letters ? (isPrivate ? "DWP" : "DWC") : (isPrivate ? "831" : "830");
    const CString synText = PadZeros(CString::Format("%d", syn), 2);
    CString body = CString::Format("%d", cc);
    int len = s ? s->fixedLength : 0;
    if (fixedLength) {
        // Fixed texts are held to 12 characters even where the table allows more. For EAN-13, code
        // 1234 and synonym 1 leave 7 places for the code, which gives 830000123401.
        if (len == 0 || len > 12)
            len = 12;
        const int room = len - prefix.GetLength() - synText.GetLength();
        // Only a private code is shortened here, keeping its last digits; a public one that is too
        // long goes on to the short form below. With selector B, private code 1234 and synonym 1
        // have room for 2 digits and become 8313401.
        if (isPrivate && room < body.GetLength())
            body = room > 0 ? body.Right(room) : CString();
    }
    if (len == 0 || len >= prefix.GetLength() + body.GetLength() + synText.GetLength()) {
        if (fixedLength)
            body = PadZeros(body, len - prefix.GetLength() - synText.GetLength());
        return prefix + body + synText;
    }
    // The parts do not fit: one digit for private or not, then the rest cut to length.
    if (len > 6)
        body += synText;
    if (body.GetLength() > len - 1)
        body = body.Right(len - 1);
    else
        body = PadZeros(body, len - 1);
    return CString(isPrivate ? "1" : "0") + body;
}

std::unique_ptr<TBarcode> TBarcodeDB::CreateBarcode(std::int32_t cc, int syn, char selector, bool fixedLength,
                                                    bool rotated)
{
    const Selector* s = FindSelector(selector);
    if (!s)
        return nullptr;
    auto code = std::make_unique<TBarcode>();
    try {
        code->SetModul(2);
        code->SetTyp(s->type);
        // Every code a scanner is shown carries its check digit.
        code->SetChecksum(HasCheckDigit(s->type));
        if (rotated)
            code->SetAngle(90.0);
        code->SetText(BarcodeTextOf(cc, syn, selector, fixedLength));
        code->MakeData();  // refuses a text the symbology cannot carry
    } catch (const EBarcodeError&) {
        return nullptr;
    }
    return code;
}

// The defaults are added together, and only when the caller names no symbology: {51} becomes {50,
// 51, 67} and yields C, while {52} stays as it is, without the fixed length of 50. If several
// symbologies are set, the lowest number wins.
char TBarcodeDB::EffectiveSelector(const TModifiers& given, TModifiers& effective) const
{
    effective = given;
    bool any = false;
    for (int m = 52; m <= 70; ++m)
        any = any || given.Has(m);
    if (!any)
        for (int m = 0; m < 80; ++m)
            if (DefaultModifiers.Has(m))
                effective.Include(m);
    for (int m = 52; m <= 70; ++m)
        if (effective.Has(m))
            return static_cast<char>(m);
    return 0;
}

bool TBarcodeDB::Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers,
                      void*, std::uint8_t align)
{
    TModifiers m;
    const char selector = EffectiveSelector(modifiers, m);
    if (!selector)
        return false;
    const bool rotated = m.Has(51);
    std::unique_ptr<TBarcode> code = CreateBarcode(cc, syn, selector, m.Has(50), rotated);
    if (!code)
        return false;
    try {
        // Height is the length of the bars, which run across the rectangle's width once the code
        // is turned.
        code->SetHeight(rotated ? rect.Right - rect.Left : rect.Bottom - rect.Top);
        code->SetShowText(bcoCode);
        TBarcodeFont font = code->ShowTextFont();
        // The label grows with the text: 12 characters give size 18, and 13 give 20 because lround
        // takes 19.5 up.
        font.size = static_cast<int>(std::lround(code->Text().GetLength() * 3 / 2.0));
        code->SetShowTextFont(font);
        code->SetShowTextPosition(stpBottomCenter);
        const int barWidth = code->Width();
        // A turned barcode is as wide as it is high upright.
        const int w = rotated ? code->Height() : barWidth;
        const int h = rotated ? barWidth : code->Height();
        if (w <= 0 || h <= 0)
            return false;
        TRect target = m.Has(7) ? rect : FitAspectRect(rect, w, h);
        // Shifts the fitted rectangle to the left edge without changing its width: 50 to 150
        // inside 0 to 200 becomes 0 to 100. Right must move first, as it needs the old Left. Value
        // 1 shifts to the right edge, and other values keep the fitted place.
        if (align == 0) {
            target.Right -= target.Left - rect.Left;
            target.Left = rect.Left;
        } else if (align == 1) {
            target.Left += rect.Right - target.Right;
            target.Right = rect.Right;
        }
        gfx::DeviceContext& dc = canvas.Handle();
        gfx::Point corners[2] = {{target.Left, target.Top}, {target.Right, target.Bottom}};
        // The corners must be converted while the canvas's own mapping is still in force, since
        // the calls below replace it.
        dc.LPtoDP(corners, 2);
        gfx::DcSaver keep(dc);
        dc.SetMapMode(gfx::MM_ANISOTROPIC);
        dc.SetWindowOrg(0, 0);
        // The barcode draws in its own units from 0,0, and the mapping stretches that w by h area
        // onto the target, each axis by its own factor.
        dc.SetWindowExt(w, h);
        dc.SetViewportOrg(corners[0].x, corners[0].y);
        dc.SetViewportExt(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        code->DrawBarcode(dc);
    } catch (const EBarcodeError&) {
        return false;
    }
    return true;
}

bool TBarcodeDB::DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
                       std::uint8_t align)
{
    const TBcHandleData* h = find(data);
    return h && Draw(canvas, rect, h->CC, h->Syn, modifiers, extra, align);
}

// The target sets only the bar height; the other dimension follows from the text at the module
// width CreateBarcode sets. For a turned code the two are swapped, so target becomes the width.
// Both outputs are written only on success.
bool TBarcodeDB::GetScaledSizeByCC(std::int32_t cc, int syn, const TModifiers& modifiers, int target, int& width,
                                   int& height)
{
    TModifiers m;
    const char selector = EffectiveSelector(modifiers, m);
    if (!selector)
        return false;
    std::unique_ptr<TBarcode> code = CreateBarcode(cc, syn, selector, m.Has(50), m.Has(51));
    if (!code)
        return false;
    code->SetHeight(target);
    const int w = code->Width();
    if (static_cast<int>(code->Angle()) == 0) {
        width = w;
        height = code->Height();
    } else {
        width = code->Height();
        height = w;
    }
    return true;
}

bool TBarcodeDB::GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height)
{
    return GetScaledItemSize(data, modifiers, 100, width, height);
}

bool TBarcodeDB::GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height)
{
    const TBcHandleData* h = find(data);
    return h && GetScaledSizeByCC(h->CC, h->Syn, modifiers, target, width, height);
}

void RegisterBarcodeDB()
{
    // The factory runs CreateFromIni before it returns, so the caller receives a database that has
    // already read its section.
    RegisterDatabaseClass("TBarcodeDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                             auto db = std::make_unique<TBarcodeDB>();
                                             db->CreateFromIni(&ini, section);
                                             return db;
                                         },
                                         // No file: it draws every concept the concept database knows.
                                         [](TGlarvinIniFile&, const CString&) { return true; }, vfDrawable});
}

}  // namespace vesk::glarvin
