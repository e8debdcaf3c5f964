/*
 * Builds the lists of function names that a cell's stored number points into, and finds the list
 * for a given cell type. Each public accessor holds one table in a local static, filled on its
 * first call either straight from literals through fromUtf8 or by a build function that generates
 * numbered rows. FunctionTableOfType turns a raw type number into a pointer to one of these
 * tables, and Row then turns a stored value into its text. Since the value is the position,
 * inserting, removing or reordering a row changes what existing cells mean.
 */
#include "editor/views/FunctionTable.h"

#include <initializer_list>
#include <string_view>

#include "editor/document/CellType.h"

using vesk::CString;

namespace {

// The literals are UTF-8 and each row is converted on its own, which matters for texts outside
// ASCII such as the euro sign row or "beëindigen". Order and count are taken over unchanged.
FunctionTable fromUtf8(std::initializer_list<std::string_view> rows)
{
    std::vector<CString> out;
    out.reserve(rows.size());
    for (std::string_view r : rows)
        out.push_back(CString::FromUtf8(r));
    return FunctionTable(std::move(out));
}

// " <prefix><n>" for n = first .. last.
void appendNumbered(std::vector<CString>& out, const char* prefix, int first, int last)
{
    // Both ends are included, so 1 to 12 adds twelve rows; a first above last adds none.
    for (int n = first; n <= last; ++n)
        out.push_back(CString::Format(" %s%d", prefix, n));
}

// Rows come out in four blocks: letters 0 to 25, space and character keys 26 to 47, F1 to F12 at
// 48 to 59, and the named keys 60 to 85. A new key can go only at the end, or the later blocks
// shift.
FunctionTable buildComputerKeys()
{
    std::vector<CString> rows;
    rows.reserve(86);
    // The row of a letter is its distance from A: C is row 2.
    for (char c = 'A'; c <= 'Z'; ++c)
        rows.push_back(CString(" ") + c);
    for (std::string_view r : {
             " (spatie)",
             " ` ~", " 1 !", " 2 @", " 3 #", " 4 $", " 5 % €", " 6 ^", " 7 &", " 8 *", " 9 (",
             " 0 )", " -  _", " = +", " \\ |", " [ {", " ] }", " ; :", " ' \"", " , <", " . >",
             " / ?"})
        rows.push_back(CString::FromUtf8(r));
    // Follows 26 letters and 22 character keys, so Fn is row 47 + n; F5 is row 52.
    appendNumbered(rows, "F", 1, 12);
    for (std::string_view r : {
             " Tab", " Caps Lock", " Shift", " Ctrl", " Alt vast", " Backspace", " Enter",
             " Insert", " Delete", " Home", " End", " Page Up", " Page Down", " Cursor Up",
             " Cursor Down", " Cursor Left", " Cursor Right", " Escape", " Scroll Lock",
             " Num Lock", " Alt in/los", " Alt Rechts vast", " Windows Start", " Windows Menu",
             " Computer aan", " Computer uit"})
        rows.push_back(CString::FromUtf8(r));
    return FunctionTable(std::move(rows));
}

// Place n is row n - 1, and the three double places follow at rows 120 to 122, so the number of
// places fixes where the doubles start.
FunctionTable buildPlaces()
{
    std::vector<CString> rows;
    rows.reserve(123);
    appendNumbered(rows, "Plaats ", 1, 120);
    appendNumbered(rows, "Dubbel ", 1, 3);
    return FunctionTable(std::move(rows));
}

// Twelve relays for each of two modules: the row is 12 × module + relay - 1. Relay 3 of module 1
// is row 14.
FunctionTable buildRelays()
{
    std::vector<CString> rows;
    rows.reserve(24);
    appendNumbered(rows, "Module 0 : relais ", 1, 12);
    appendNumbered(rows, "Module 1 : relais ", 1, 12);
    return FunctionTable(std::move(rows));
}

}  // namespace

const CString& FunctionTable::Row(std::int32_t row) const
{
    // Row returns a reference, so the fallback for an unknown row must outlive the call; a plain
    // local would dangle.
    static const CString empty;
    // HasRow rejects negative values before the cast, which would otherwise turn them into huge
    // indexes.
    return HasRow(row) ? rows_[static_cast<size_t>(row)] : empty;
}

const FunctionTable& SpecialFunctions()
{
    // The language runs a local static's initializer once, even if two threads make the first call
    // together. The accessors below rely on the same rule.
    static const FunctionTable t = fromUtf8({
        " Relais besturing", " Touchscreen direct", " Orv <-> GSM Module", " Auditief Touch"});
    return t;
}

const FunctionTable& TextFunctions()
{
    // Rows 16 and 33 hold places of device functions that are not used.
    static const FunctionTable t = fromUtf8({
        " Wis regel tekst",
        " Wis 1 karakter (Backspace)",
        " Naar links (<-)",
        " Naar rechts (->)",
        " Opslag (woordvoorspel)",
        " Wis opslag (woordvoorspel)",
        " Woord 1 (woordvoorspel)",
        " Woord 2 (woordvoorspel)",
        " Woord 3 (woordvoorspel)",
        " Woord 4 (woordvoorspel)",
        " Calculeer",
        " Spreek tekst synthesizer",
        " Geluid zachter synthesizer",
        " Geluid harder synthesizer",
        " Printer print",
        " Printer nieuw",
        " ------- niet gebruikt",
        " Synthesizer correctie opslag",
        " Synthesizer correctie wis",
        " Shift ",
        " Cursor eind",
        " Cursor begin ",
        " Wis woord",
        " Opslag regel in geheugen",
        " Terug lezen regel uit geheugen",
        " Printer tekstverwerker aan",
        " Volgende regel",
        " Vorige regel",
        " Volgende pagina",
        " Vorige pagina",
        " Enter",
        " Regel verwijderen",
        " Pagina verwijderen",
        " ------- niet gebruikt",
        " Printer zend pagina",
        " Spreek hele pagina",
        " Verkort typen opslag",
        " Verkort typen wis",
    });
    return t;
}

const FunctionTable& ComputerKeys()
{
    static const FunctionTable t = buildComputerKeys();
    return t;
}

const FunctionTable& MouseFunctions()
{
    // Rows 0 to 6 are the button functions and row 7 the centre. From 8 to 23 each direction takes
    // two rows, the fast one second: row 12 is left, row 13 fast left. Rows 24 to 31 are the
    // slanted directions.
    static const FunctionTable t = fromUtf8({
        " Toets Links",
        " Toets Rechts",
        " Toets Midden",
        " Toets Dubbel click",
        " Toets Links vastzetten",
        " Toets Scan over de toetsen",
        " Toets Snelheid",
        " Midden",
        " Omhoog",
        " Omhoog snel",
        " Omlaag",
        " Omlaag snel",
        " Links",
        " Links snel",
        " Rechts",
        " Rechts snel",
        " Links omhoog",
        " Links omhoog snel",
        " Rechts omhoog ",
        " Rechts omhoog snel",
        " Links omlaag",
        " Links omlaag snel",
        " Rechts omlaag",
        " Rechts omlaag snel",
        " Omhoog en wat links",
        " Omhoog en wat rechts",
        " Omlaag en wat links",
        " Omlaag en wat rechts",
        " Links en wat omhoog",
        " Links en wat omlaag",
        " Rechts en wat omhoog",
        " Rechts en wat omlaag",
    });
    return t;
}

const FunctionTable& Places()
{
    static const FunctionTable t = buildPlaces();
    return t;
}

const FunctionTable& Relays()
{
    static const FunctionTable t = buildRelays();
    return t;
}

const FunctionTable& RelayModes()
{
    static const FunctionTable t = fromUtf8({" Puls", " Puls wacht", " Aan/uit"});
    return t;
}

const FunctionTable& ModuleRelays()
{
    // The single relays are rows 0 to 3; the combinations follow as rows of their own, so row 4
    // means relays 1 and 2 together and is not a bit mask.
    static const FunctionTable t = fromUtf8({
        " Relais 1", " Relais 2", " Relais 3", " Relais 4", " Relais 1+2", " Relais 3+4",
        " Relais 1+2+3+4"});
    return t;
}

const FunctionTable& ModuleFunctions()
{
    static const FunctionTable t = fromUtf8({
        " Geen functie", " Aan", " Uit", " Toggle", " Puls", " Hold"});
    return t;
}

const FunctionTable& WordFormFunctions()
{
    static const FunctionTable t = fromUtf8({
        " Enkelvoud", " Meervoud", " Verleden tijd", " Bijvoegelijk naamwoord", " Infinitief",
        " Voltooid deelwoord", " Toekomstige tijd", " Verklein woorden"});
    return t;
}

const FunctionTable& GsmFunctions()
{
    static const FunctionTable t = fromUtf8({
        " Inkomende oproep aannemen",
        " Oproep beëindigen",
        " SMS zenden",
        " Bel nummer",
        " SMS menu",
        " Telefoonboek menu",
        " SMS details",
        " GSM item verwijderen",
        " Telefoonnummer opslaan",
        " SMS / telefoonboek omhoog",
        " SMS / telefoonboek omlaag",
        " GSM volume omhoog",
        " GSM volume omlaag",
        " GSM direct",
        " GSM SMS verzonden item",
        " GSM logboek",
    });
    return t;
}

// The result points at a static table, so the caller must not delete it and may keep it. Type 9
// with value 26, for instance, leads to the space key's row in ComputerKeys.
const FunctionTable* FunctionTableOfType(std::int32_t rawType)
{
    // The number may come from a file, so it is checked before it is cast to the enum.
    if (!IsKnownCellType(rawType))
        return nullptr;
    switch (static_cast<CellType>(rawType)) {
    case CellType::TextFunction: return &TextFunctions();
    case CellType::ComputerKey: return &ComputerKeys();
    case CellType::LearnedCode: return &Places();
    case CellType::MouseFunction: return &MouseFunctions();
    case CellType::WordFormFunction: return &WordFormFunctions();
    case CellType::GsmFunction: return &GsmFunctions();
    case CellType::Special: return &SpecialFunctions();
    // Known types without a single table end here, so callers must expect nullptr for valid cells
    // too.
    default: return nullptr;
    }
}
