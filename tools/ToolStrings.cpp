/*
 * Holds the Dutch texts of Parvex and Tramlo in two separate maps from string id to text, and
 * returns one as a CString on request. A public function picks its program's table and passes it
 * with the id to one shared lookup, which gives an empty string for an id the table lacks. Each
 * table is built when its program first asks for a text and is not changed after that. Texts with
 * placeholders come back unformatted, so the caller has to supply arguments that fit in number,
 * order and type.
 */
#include "tools/ToolStrings.h"

#include <map>

using vesk::CString;

namespace {

// The numbering has gaps: 119, 2002, 2003 and 2008 are absent here, so asking for them gives an
// empty string. Text 101 equals the caption of the about button in the dialog template, which is a
// literal of its own, so a change to one does not reach the other.
const std::map<unsigned, const char*>& ParvexTable()
{
    // Placeholders fix the arguments: 2001 takes a string and then a number, 3000 two numbers,
    // 3001 one string. 200 is a file dialog filter in the MFC form, label and pattern in turn,
    // separated by | and closed by ||. It holds three such pairs, and a lost | would shift the
    // labels and patterns after it.
    static const std::map<unsigned, const char*> t = {
        {101, "&Over Parvex..."},
        {102, "poging"},
        {103, "pogingen"},
        {104, "Niet naar bestand kunnen schrijven, controleer of het bestand niet op alleen lezen staat.\nControleer ook of de "
              "bestandslocatie en bestandsnaam geldig is."},
        {105, "Niet van bestand kunnen lezen.\nControleer ook of de bestandslocatie en bestandsnaam geldig is."},
        {106, "Geen verbinding kunnen maken. Kies link in de Sorvi of Kelmar.\nSluit de witte kabel aan en selecteer de juiste "
              "compoort."},
        {107, "Standaard woordenlijst niet gevonden."},
        {108, "Eigen woordenlijst niet gevonden."},
        {109, "Standaard woordenlijst is leeg."},
        {110, "Eigen woordenlijst is leeg."},
        {111, "Aantal woorden is 0, of er is geen tekst"},
        {112, "Onbekende fout."},
        {113, "Standaard woordenlijst kan niet worden overschreven."},
        {114, "Backup kan niet worden overschreven."},
        {115, "Aantal pagina's is 0, of er is geen tekst."},
        {116, "Selecteer op het apparaat Link"},
        {117, " Probeer verbinding te maken"},
        {118, " Verbinding gemaakt"},
        {120, "Selecteer het type bestand: woordenlijst, synthesizer of pagina."},
        {121, "Selecteer indien ook de standaard woordenlijst of synthesizerlijst moet worden geschreven."},
        {122, "Open een dialoog om de file te selecteren."},
        {123, "Lees het bestand van het aangesloten apparaat en sla het op de PC op."},
        {124, "Schrijf het bestand van de PC naar het aangesloten apparaat."},
        {125, "Open kladblok om het bestand te bewerken."},
        {126, "Selecteer de communicatie poort."},
        {127, " USB verbinding"},
        {200, "Alle ZavWoord bestanden|*.txt;*.txtb|ZavWoord bestanden (*.txt)|*.txt|ZavWoord backup bestanden(*.txtb)|*.txtb||"},
        {2000, "Geen vrije compoort beschikbaar!"},
        {2001, "De ingestelde compoort was %s.\n\nDe compoort is ingesteld op COM%d,\n\nZorg dat de bekabeling goed is aangesloten!"},
        {2004, "onbekend"},
        {2005, " vrij"},
        {2006, " niet aanwezig"},
        {2007, " bezet"},
        {2009, " De compoort is ingesteld op COM%d"},
        // Texts of this program that have no number of their own.
        {3000, "%d regels passen niet meer in het apparaat en zijn niet verzonden.\nHet apparaat kan %d regels van dit type "
               "bewaren."},
        {3001, "De teksteditor kon niet worden gestart:\n%s"},
        {3002, " Wacht op de gegevens van het apparaat"},
        {3003, " Verzend nu de gegevens naar het apparaat"},
    };
    return t;
}

// The numbers from 2000 to 2009 have the same texts as in Parvex's table, so a change in wording
// has to be made in both. Elsewhere a shared number means something different: 102 reports an
// invalid file here and is the word "poging" there.
const std::map<unsigned, const char*>& TramloTable()
{
    // In 119 and 123 the first %s is a name and the second a version; swapped arguments would
    // still compile and give a wrong sentence. The send errors for frames 1 to 4 are numbered 2014
    // plus the frame, so frame 3 is 2017. A number entered twice is no error in a map initializer:
    // one entry is kept and the other silently dropped.
    static const std::map<unsigned, const char*> t = {
        {101, "&Over Tramlo..."},
        {102, "Geen geldig Zav bestand"},
        {103, "Alle Zav bestanden|*.zavdsk;*.binzav;|ZAVDSK bestanden (*.zavdsk)|*.zavdsk|BINZAV bestanden (*.binzav)|*.binzav||"},
        {104, " Probeer verbinding te maken"},
        {105, " Verbinding gemaakt"},
        {106, " Verzend nu data"},
        {107, " USB verbinding"},
        {108, "Is er een backup van de spraak gemaakt?\n\nIs er geen backup gemaakt, annuleer de update en\nmaak eerst een "
              "backup!"},
        {112, " Verzenden data voltooid"},
        {113, "Selecteer op het apparaat Link"},
        {114, "poging"},
        {115, "pogingen"},
        {118, "Van het bestaande spraak bestand is een backup gemaakt.\n\nNu kan de nieuwe spraak worden ingelezen."},
        {119, "%s hoeft niet te worden geupdate!\n\nVersie %s is aanwezig.\n\nToch updaten met deze versie?"},
        {120, "Quenby Color/Pardo"},
        {121, "Sorvi Portable"},
        {122, "Alle Zav spraak bestanden|*.zavsp;*.zavspb|Zav spraak bestanden|*.zavsp|Zav spraak backup bestanden|*.zavspb||"},
        {123, "Versie van de %s is niet goed!\n\nMinimaal versie %s nodig."},
        {124, "Tramlo"},
        {125, "Verzend, data naar Quenby Color of Pardo"},
        {126, "Verzend, data naar Sorvi Portable"},
        {127, "Geen default bestand gevonden!"},
        {128, "Tramlo voor Quenby Color of Pardo"},
        {129, "Tramlo voor Sorvi Portable"},
        {131, "Lees, data van Quenby Color of Pardo"},
        {132, "Lees, data van Sorvi Portable"},
        {133, "Quenby Color/Pardo/Kelmar4"},
        {134, "Tramlo voor Quenby Color, Pardo of Kelmar4"},
        {137, "Firmware wordt gewist"},
        {138, "Update de firmware van het aangesloten apparaat"},
        {139, "Open een dialoog om een andere versie van de firmware te selecteren."},
        {140, "Lees de spraak van het aangesloten apparaat en sla het op de PC op."},
        {141, "Schrijf de spraak van de PC naar het aangesloten apparaat."},
        {142, "Selecteer de communicatie poort."},
        {143, "Tramlo voor NuboII"},
        {144, "NuboII"},
        {150, "Lees, data van Quenby Color, Pardo of Kelmar4"},
        {151, "Schrijf, data naar Quenby Color, Pardo of Kelmar4"},
        {152, "Verzend, data naar NuboII"},
        {2000, "Geen vrije compoort beschikbaar!"},
        {2001, "De ingestelde compoort was %s.\n\nDe compoort is ingesteld op COM%d,\n\nZorg dat de bekabeling goed is aangesloten!"},
        {2004, "onbekend"},
        {2005, " vrij"},
        {2006, " niet aanwezig"},
        {2007, " bezet"},
        {2009, " De compoort is ingesteld op COM%d"},
        {2010, "Compoort niet gevonden"},
        {2011, "Geen verbinding kunnen maken"},
        {2012, "Geen verbinding kunnen maken. (timeout, wachten duurt te lang)"},
        {2015, "Verzend fout: Frame 1\nProbeer het opnieuw"},
        {2016, "Verzend fout: Frame 2\nProbeer het opnieuw"},
        {2017, "Verzend fout: Frame 3\nProbeer het opnieuw"},
        {2018, "Verzend fout: Frame 4\nProbeer het opnieuw"},
        {2019, "Ontvangst fout\nProbeer het opnieuw"},
        {2020, "Bestand is niet geschikt voor het aangesloten apparaat."},
        {2021, "Onbekende fout in verbinding\nProbeer het opnieuw"},
        {2022, "Zend fout\nProbeer het opnieuw"},
        {2024, "Fout bij het wissen van de Flash!"},
        {2025, "Fout aantal buffernummers bij lezen spraak!"},
        {2026, "Geen Sorvi spraak data!"},
        {2027, "Geen data aanwezig!"},
        // Texts of this program that have no number of their own.
        {3000, "Het bestand is korter dan de kop aangeeft; het wordt niet verzonden."},
        {3001, "Er kon geen backup van het bestaande spraak bestand worden gemaakt.\nEr is niets overschreven."},
        {3002, "Het spraak bestand kon niet worden geschreven.\nHet bestaande bestand is niet veranderd."},
        {3003, " Wacht op de kop van de spraak van het apparaat"},
        {3004, " Lees nu de spraak van het apparaat"},
        {3005, "De kop van de spraak is niet van het apparaat gekomen.\nProbeer het opnieuw"},
    };
    return t;
}

// Searches with find, so a missing id never adds an entry to the table. For example, id 119 finds
// nothing in Parvex's table and returns an empty CString, while Tramlo's table has a text for it.
CString Lookup(const std::map<unsigned, const char*>& t, unsigned id)
{
    auto it = t.find(id);
    // The literals are read as UTF-8. They are plain ASCII now, so an accented letter added later
    // has to be stored as UTF-8 in the source to come out right.
    return it == t.end() ? CString() : CString::FromUtf8(it->second);
}

}  // namespace

CString ParvexString(unsigned id) { return Lookup(ParvexTable(), id); }
CString TramloString(unsigned id) { return Lookup(TramloTable(), id); }
