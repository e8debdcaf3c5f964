/*
 * Pins the three texts that belong to each cell type number: its name, the choice text and the
 * caption. One table holds the expected texts for types 0 to 31 and is run through all three
 * lookups. A second test feeds numbers outside that range to the choice and caption lookups, which
 * must answer with empty text.
 */
#include <gtest/gtest.h>

#include <climits>

#include "editor/document/CellType.h"
#include "editor/views/CellTypeText.h"

TEST(CellTypeText, EveryTypeHasItsNameChoiceAndCaption)
{
    struct Row {
        int type;
        const char* name;
        const char* choice;
        const char* caption;
    };
    // Captions ending in a space are the start of a longer text: "naar Blad " becomes "naar Blad
    // 3" for type 6 with value 3. Trimming that space would run the words into the value.
    const Row rows[] = {
        {0, "Symbol", "Symbool vak", ""},
        {1, "VolumeUp", "Volume hoger", "Vol Hoger"},
        {2, "VolumeDown", "Volume lager", "Vol Lager"},
        {3, "Correction", "Correctie", "Correctie"},
        {4, "Speak", "Spreek", "Spreek"},
        {5, "Exit", "Ga uit", "Ga uit"},
        {6, "SheetReference", "Bladverwijzer", "naar Blad "},
        {7, "Character", "Letter/cijfer/teken", "Tekst: "},
        {8, "TextFunction", "Tekst functies", "T functie"},
        {9, "ComputerKey", "Computer functies", "Computer"},
        {10, "LearnedCode", "Omgeving leer", ""},
        {11, "MouseFunction", "Muis functies", "Muis"},
        {12, "Lock", "Sperren", "Sperren"},
        {13, "DirectSpeak", "Direct spreken", "Dir spreken"},
        {14, "SynthesizerText", "Tekst (synthesizer)", "Synt tekst"},
        {15, "Print", "Afdrukken", "Afdrukken"},
        {16, "Compose", "Samenstellen", "Samenstel"},
        {17, "CorrectLine", "Correctie regel", "Corr regel"},
        {18, "NewPage", "Nieuwe pagina", "Nieuwe P."},
        {19, "GoBack", "Ga Terug", "GaTerug"},
        {20, "Memory", "Geheugen", "Geheugen: "},
        {21, "Recall", "Lezen", "Recall"},
        {22, "Store", "Opslaan", "Store"},
        {23, "ScanStepFast", "Scanstap snel", "Scan snel"},
        {24, "ScanStepSlow", "Scanstap langzaam", "Scan langz."},
        {25, "Relay", "Relais", ""},
        {26, "LibraryCode", "Omgeving bibliotheek", "Omg lib"},
        {27, "WordFormText", "Tekst (woordvervoeging)", "Woordvv tekst"},
        {28, "WordFormFunction", "Functie (woordvervoeging)", "Woordvv func"},
        {29, "ModuleCommand", "Zav module", "Zav mod."},
        {30, "GsmFunction", "GSM functies", "GSM"},
        {31, "Special", "Speciaal", "Speciaal"},
    };
    // A type added without a row here stops the build, as long as CellTypeCount grows with it.
    static_assert(std::size(rows) == CellTypeCount);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_STREQ(CellTypeName(r.type), r.name);
        EXPECT_EQ(CellTypeChoice(r.type).str(), r.choice);
        EXPECT_EQ(CellTypeCaption(r.type).str(), r.caption);
    }
}

TEST(CellTypeText, UnknownTypesHaveNoTexts)
{
    // -1 and 32 lie directly beside the valid range, where a bound that is off by one shows.
    // INT_MIN has a zero low byte, so a lookup that kept only that byte would find type 0 and its
    // "Symbool vak".
    for (std::int32_t raw : {-1, 32, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(raw);
        EXPECT_TRUE(CellTypeChoice(raw).IsEmpty());
        EXPECT_TRUE(CellTypeCaption(raw).IsEmpty());
    }
}
