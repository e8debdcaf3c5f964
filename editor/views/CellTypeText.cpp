/*
 * Looks up the dialog choice and the label of a cell type in one table indexed by type number, and
 * converts the UTF-8 literals to the program's strings.
 */
#include "editor/views/CellTypeText.h"

#include "editor/document/CellType.h"

using vesk::CString;

namespace {

// A row's position is its type value, so a row inserted in the middle would shift the texts of all
// later types.
struct TypeTexts {
    const char* choice;
    // Ends in a space where a value is appended: "naar Blad " and 5 give "naar Blad 5".
    const char* caption;  // empty: the cell draws no caption
};

// Indexed by type value. Source texts are UTF-8; the callers get Windows-1252.
// Types 7, 10 and 25 build their caption from the value alone.
constexpr TypeTexts kTexts[CellTypeCount] = {
    {"Symbool vak", ""},
    {"Volume hoger", "Vol Hoger"},
    {"Volume lager", "Vol Lager"},
    {"Correctie", "Correctie"},
    {"Spreek", "Spreek"},
    {"Ga uit", "Ga uit"},
    {"Bladverwijzer", "naar Blad "},
    {"Letter/cijfer/teken", "Tekst: "},
    {"Tekst functies", "T functie"},
    {"Computer functies", "Computer"},
    {"Omgeving leer", ""},
    {"Muis functies", "Muis"},
    {"Sperren", "Sperren"},
    {"Direct spreken", "Dir spreken"},
    {"Tekst (synthesizer)", "Synt tekst"},
    {"Afdrukken", "Afdrukken"},
    {"Samenstellen", "Samenstel"},
    {"Correctie regel", "Corr regel"},
    {"Nieuwe pagina", "Nieuwe P."},
    {"Ga Terug", "GaTerug"},
    {"Geheugen", "Geheugen: "},
    {"Lezen", "Recall"},
    {"Opslaan", "Store"},
    {"Scanstap snel", "Scan snel"},
    {"Scanstap langzaam", "Scan langz."},
    {"Relais", ""},
    {"Omgeving bibliotheek", "Omg lib"},
    {"Tekst (woordvervoeging)", "Woordvv tekst"},
    {"Functie (woordvervoeging)", "Woordvv func"},
    {"Zav module", "Zav mod."},
    {"GSM functies", "GSM"},
    {"Speciaal", "Speciaal"},
};

}  // namespace

CString CellTypeChoice(std::int32_t rawType)
{
    // The check must come before the indexing, as the number may lie outside the table.
    return IsKnownCellType(rawType) ? CString::FromUtf8(kTexts[rawType].choice) : CString();
}

CString CellTypeCaption(std::int32_t rawType)
{
    return IsKnownCellType(rawType) ? CString::FromUtf8(kTexts[rawType].caption) : CString();
}
