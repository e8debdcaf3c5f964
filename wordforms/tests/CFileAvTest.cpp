#include "wordforms/CFileAv.h"

#include <gtest/gtest.h>

#include "WordFormFixture.h"
#include "platform/base/MessageBox.h"
#include "wordforms/CVvData.h"
#include "wordforms/VennikFiles.h"

using vesk::CString;
using wordform_test::Scramble;

namespace {

class WordFormFiles : public wordform_test::WordFormFolder {
protected:
    // Reads the main file into a fresh table; the error text on failure.
    bool Read(CVvData& table, CString* error = nullptr)
    {
        CFileAv reader(&table);
        CString e;
        const bool ok = reader.ReadFileVervoeg(kMainFileName, 0, &e);
        if (error)
            *error = e;
        return ok;
    }
    vesk::ScriptedMessageBoxes boxes_;
};

const std::string kTwoRecords = "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\nZ!%Hond%honden%hondje%%%%%%\r\n";

TEST_F(WordFormFiles, HandAssembledFilesOfEachKindRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        int version;
    };
    // Version 1 may end a field with the high bit of its last character
    // instead of '%': "z" + 0x80 ends the auxiliary.
    const std::string v1Records = std::string("W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%") + static_cast<char>('Z' | 0x80) +
                                  "\r\nZ!%Hond%honden%hondje%%%%%%\r\n";
    const Case cases[] = {
        {"plain v2", std::string("00000002\r\n000002\r\n") + kTwoRecords, 2},
        {"scrambled v2", "00004098\r\n" + Scramble(std::string("000002\r\n") + kTwoRecords), 4098},
        {"plain v1", "00000001\r\n000002\r\n" + v1Records, 1},
        {"scrambled v1", "00004097\r\n" + Scramble("000002\r\n" + v1Records), 4097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(kMainFileName, c.bytes);
        CVvData table;
        ASSERT_TRUE(Read(table));
        EXPECT_EQ(table.GetVersion(), c.version);
        ASSERT_EQ(table.GetCount(), 2);
        EXPECT_EQ(table.GetWord(0), "lopen");  // a verb's key is its "wij" form
        EXPECT_EQ(table.GetForm(0, 7), "Z");
        EXPECT_EQ(table.GetWord(1), "Hond");  // the reader keeps the case
        EXPECT_EQ(table.GetForm(1, 2), "hondje");
        EXPECT_EQ(table.GetForm(1, 3), "");
        EXPECT_EQ(table.GetRecordString(1), "Z!%Hond%honden%hondje%%%%%%");
        EXPECT_FALSE(table.IsChanged(0));
    }
}

TEST_F(WordFormFiles, EveryKindOfFileSurvivesASaveAsScrambledVersionTwo)
{
    const std::string v1Records = std::string("W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%") + static_cast<char>('Z' | 0x80) +
                                  "\r\nZ!%Hond%honden%hondje%%%%%%\r\n";
    const std::string files[] = {
        std::string("00000002\r\n000002\r\n") + kTwoRecords,
        "00004098\r\n" + Scramble(std::string("000002\r\n") + kTwoRecords),
        "00000001\r\n000002\r\n" + v1Records,
        "00004097\r\n" + Scramble("000002\r\n" + v1Records),
    };
    for (const std::string& original : files) {
        SCOPED_TRACE(original.substr(0, 8));
        WriteFile(kMainFileName, original);
        {
            CVvData table;
            ASSERT_TRUE(Read(table));
            table.SetEntry(0, "O!", table.GetCount(), {"nieuw", "", "", "", "", "", "", ""});
        }
        CVvData table;
        ASSERT_TRUE(Read(table));
        EXPECT_EQ(table.GetVersion(), 4098);
        ASSERT_EQ(table.GetCount(), 3);
        EXPECT_EQ(table.GetRecordString(0), "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%");
        EXPECT_EQ(table.GetRecordString(1), "Z!%Hond%honden%hondje%%%%%%");
        EXPECT_EQ(table.GetRecordString(2), "O!%nieuw%%%%%%%%");
    }
}

TEST_F(WordFormFiles, StrayLineEndsDoNotShiftTheKey)
{
    // Line ends before the count and between records take no key step.
    const std::string body = "\r\n\r\n000002\r\n\n\nW!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\n\r\n\r\n"
                             "Z!%hond%honden%hondje%%%%%%\r\n";
    WriteFile(kMainFileName, "00004098" + Scramble(body));
    CVvData table;
    ASSERT_TRUE(Read(table));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetRecordString(1), "Z!%hond%honden%hondje%%%%%%");
}

// Entries a damaged file can give that the writer once turned into a file
// its reader refused: one without a type (written as an empty line the count
// still held), and forms and a type holding control bytes (which may
// scramble into a line end or the end marker).
TEST_F(WordFormFiles, WhatADamagedFileGaveIsSavedSoThatItReadsBack)
{
    const std::string records = std::string("%leeg%%%%%%%%\r\nZ!%ka\x0F\x0F\x0F\x0F\x0F\x0Ft%katten%%%%%%%\r\nB!%gro\x1Fot%%%%%%%%\r\n"
                                            "O\x06\x06\x06\x06\x06\x06!%los%%%%%%%%\r\n");
    const std::string files[] = {
        "00000002\r\n000004\r\n" + records,
        // Version 1: a field ended by a high-bit control byte,
        std::string("00000001\r\n000001\r\nZ!%kat\x8Fkatten%%%%%%%\r\n"),
        // and one whose low bits are the separator.
        std::string("00000001\r\n000001\r\nZ!%kat\xA5katten%%%%%%%\r\n"),
    };
    for (const std::string& original : files) {
        SCOPED_TRACE(original.substr(0, 8));
        WriteFile(kMainFileName, original);
        std::vector<std::string> want;
        {
            CVvData table;
            ASSERT_TRUE(Read(table));
            for (int i = 0; i < table.GetCount(); ++i)
                for (int j = 0; j < CVvData::kForms; ++j) {
                    const std::string form = table.GetForm(i, j).str();
                    for (char c : form)
                        EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
                }
            for (int i = 0; i < table.GetCount(); ++i)
                want.push_back((table.GetType(i) + "|" + table.GetRecordString(i) + "|" + table.GetForm(i, 0)).str());
            ASSERT_GE(table.SetEntry(0, "O!", table.GetCount(), {"nieuw", "", "", "", "", "", "", ""}), 0);
            ASSERT_TRUE(table.Save());
        }
        want.push_back("O!|O!%nieuw%%%%%%%%|nieuw");
        CVvData table;
        CString error;
        ASSERT_TRUE(Read(table, &error)) << error.str();
        std::vector<std::string> got;
        for (int i = 0; i < table.GetCount(); ++i)
            got.push_back((table.GetType(i) + "|" + table.GetRecordString(i) + "|" + table.GetForm(i, 0)).str());
        EXPECT_EQ(got, want);
    }
    // The forms of the plain file read without their control bytes.
    WriteFile(kMainFileName, files[0]);
    CVvData table;
    ASSERT_TRUE(Read(table));
    EXPECT_EQ(table.GetForm(0, 0), "leeg");
    EXPECT_EQ(table.GetForm(1, 0), "kat");
    EXPECT_EQ(table.GetForm(2, 0), "groot");
    EXPECT_EQ(table.GetType(3), "O!");
}

// Every byte value in the type and in each form, at each step of the key:
// what SetEntry takes comes back from the file as the table held it, what it
// refuses is reported refused, and no entry around a refused one is lost.
TEST_F(WordFormFiles, EveryByteInEveryFieldReadsBackOrIsRefused)
{
    using Entry = std::vector<std::string>;  // the type, then the eight forms
    const auto entryAt = [](const CVvData& table, int i) {
        Entry e{table.GetType(i).str()};
        for (int j = 0; j < CVvData::kForms; ++j)
            e.push_back(table.GetForm(i, j).str());
        return e;
    };
    std::vector<Entry> want;
    int refused = 0;
    {
        CVvData table;
        for (int field = 0; field <= CVvData::kForms; ++field) {  // 0 the type, 1 to 8 the forms
            for (int b = 0; b < 256; ++b) {
                for (int shift = 0; shift < 6; ++shift) {
                    const std::string value = std::string(static_cast<size_t>(shift), 'x') + static_cast<char>(b);
                    const std::string type = field == 0 ? value + "!" : "O!";
                    CVvData::Forms forms;
                    if (field > 0)
                        forms[static_cast<size_t>(field - 1)] = value;
                    // Every record a whole number of key rounds long, so that
                    // each starts on the first key value and the shifts take
                    // the byte through all six.
                    const size_t length = type.size() + 1 + CVvData::kForms + (field > 0 ? value.size() : 0);
                    forms[field == 1 ? 1 : 0] += std::string((6 - length % 6) % 6, '0');
                    const int index = table.SetEntry(0, CString(type), table.GetCount(), forms);
                    const bool fits = b >= 0x20 && b != '%';
                    EXPECT_EQ(index >= 0, fits) << "field " << field << " byte " << b << " shift " << shift;
                    if (index >= 0)
                        want.push_back(entryAt(table, index));
                    else
                        ++refused;
                }
            }
        }
        ASSERT_EQ(table.GetCount(), static_cast<int>(want.size()));
        ASSERT_TRUE(table.Save());
    }
    // 32 control bytes and '%' in each of the nine fields, at six shifts.
    EXPECT_EQ(refused, 9 * 33 * 6);
    EXPECT_EQ(want.size(), 9u * 223u * 6u);
    CVvData table;
    CString error;
    CFileAv reader(&table);
    ASSERT_TRUE(reader.ReadFileVervoeg(kMainFileName, 0, &error)) << error.str();
    EXPECT_EQ(reader.CutShort(), CString());
    std::vector<Entry> got;
    for (int i = 0; i < table.GetCount(); ++i)
        got.push_back(entryAt(table, i));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "entry " << i;
}

// The reader's way into the table: every byte value a file can hold in a
// type and a form is read (a plain file's control bytes left out), and what
// was read is saved so that it reads back the same. The line ends, '%' and the
// end marker shape the file, and a scrambled file holds no control byte:
// scrambled, some of them are line ends or the end marker.
TEST_F(WordFormFiles, EveryByteAFileHoldsInATypeOrFormReadsBackAfterASave)
{
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        std::string records;
        std::vector<std::pair<std::string, std::string>> expected;  // type, form 0
        for (int b = scrambled ? 0x20 : 0; b <= (scrambled ? 0xFF : 0xFE); ++b) {
            if (b == '\r' || b == '\n' || b == '%')
                continue;
            const char c = static_cast<char>(b);
            records += std::string("X") + c + "!%v" + c + "%%%%%%%%\r\n";
            const std::string kept = b < 0x20 ? "" : std::string(1, c);
            expected.emplace_back("X" + kept + "!", "v" + kept);
        }
        const int count = static_cast<int>(expected.size());
        const std::string body = CString::Format("%06d\r\n", count).str() + records;
        WriteFile(kMainFileName, scrambled ? "00004098\r\n" + Scramble(body) : "00000002\r\n" + body);
        std::vector<std::string> first;
        {
            CVvData table;
            ASSERT_TRUE(Read(table));
            ASSERT_EQ(table.GetCount(), count);
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(table.GetType(i).str(), expected[static_cast<size_t>(i)].first) << "entry " << i;
                EXPECT_EQ(table.GetForm(i, 0).str(), expected[static_cast<size_t>(i)].second) << "entry " << i;
                first.push_back(table.GetRecordString(i).str());
            }
            ASSERT_EQ(table.SetEntry(0, "O!", count, {"nieuw", "", "", "", "", "", "", ""}), count);
            ASSERT_TRUE(table.Save());
        }
        first.push_back("O!%nieuw%%%%%%%%");
        CVvData table;
        ASSERT_TRUE(Read(table));
        std::vector<std::string> again;
        for (int i = 0; i < table.GetCount(); ++i)
            again.push_back(table.GetRecordString(i).str());
        EXPECT_EQ(again, first);
    }
}

TEST_F(WordFormFiles, BrokenFilesAreRefusedWithTheirError)
{
    const CString header = "[ReadFileVervoeg] Bestand header fout (!00x)";
    const CString count = "[ReadFileVervoeg] Bestand aantal fout (<0)";
    struct Case {
        const char* name;
        std::string bytes;
        CString error;
    };
    const Case cases[] = {
        {"version 3", "00000003\r\n000000\r\n", header},
        {"header not digits", "0000x002\r\n000000\r\n", header},
        {"empty file", "", header},
        {"count cut off", "00000002\r\n0001", count},
        // A damaged count would otherwise become millions of empty entries.
        {"count not digits", "00000002\r\n0a0001\r\n", count},
        // Nothing behind the end marker is read, neither as count nor as record.
        {"end marker after the header", "00000002\r\n\xFF" "000001\r\nZ!%kat%%%%%%%%\r\n", count},
        {"end marker before the line end", "00000002\xFF\r\n000001\r\nZ!%kat%%%%%%%%\r\n", count},
        {"end marker inside the count", "00000002\r\n000\xFF" "001\r\nZ!%kat%%%%%%%%\r\n", count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(kMainFileName, c.bytes);
        CVvData table;
        CString error;
        EXPECT_FALSE(Read(table, &error));
        EXPECT_EQ(error, c.error);
    }
    std::filesystem::remove(folder_ / kMainFileName);
    CVvData table;
    CString error;
    EXPECT_FALSE(Read(table, &error));
    EXPECT_EQ(error, "[ReadFileVervoeg] Kan bestand niet openen");
}

TEST_F(WordFormFiles, TheTableTakesTheHeaderValueEvenWhenItIsRefused)
{
    struct Case {
        const char* bytes;
        int version;
    };
    const Case cases[] = {{"00000003\r\n000000\r\n", 3}, {"00004099\r\n000000\r\n", 4099}, {"00000000\r\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteFile(kMainFileName, c.bytes);
        CVvData table;
        table.SetVersion(2);
        CString error;
        EXPECT_FALSE(Read(table, &error));
        EXPECT_EQ(error, "[ReadFileVervoeg] Bestand header fout (!00x)");
        EXPECT_EQ(table.GetVersion(), c.version);
    }
}

// A file that ends before its count opens with the records that are whole;
// the cut is reported, and a save writes those records and nothing for the
// missing ones.
TEST_F(WordFormFiles, AFileCutShortOpensWithItsCompleteRecords)
{
    struct Case {
        const char* name;
        std::string bytes;
        int kept;
        const char* cut;
    };
    const Case cases[] = {
        {"fewer records than counted", std::string("00000002\r\n000003\r\n") + kTwoRecords, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 3)"},
        {"last record cut off", std::string("00000002\r\n000002\r\n") + kTwoRecords.substr(0, 60), 1,
         "[ReadFileVervoeg] Bestand te kort (1 van 2)"},
        {"end marker inside", "00004098\r\n" + Scramble("000002\r\nZ!%hond%honden%hondje%%%%%%\r\nZ!%kat") + "\xFF" + "%%%%%%%\r\n", 1,
         "[ReadFileVervoeg] Bestand te kort (1 van 2)"},
        {"nothing after the count", "00004098\r\n" + Scramble("000005\r\n"), 0, "[ReadFileVervoeg] Bestand te kort (0 van 5)"},
        {"whole", std::string("00000002\r\n000002\r\n") + kTwoRecords, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(kMainFileName, c.bytes);
        std::vector<std::string> records;
        {
            CVvData table;
            CFileAv reader(&table);
            CString error;
            ASSERT_TRUE(reader.ReadFileVervoeg(kMainFileName, 0, &error));
            EXPECT_EQ(reader.CutShort(), CString(c.cut));
            ASSERT_EQ(table.GetCount(), c.kept);
            for (int i = 0; i < table.GetCount(); ++i) {
                EXPECT_FALSE(table.GetType(i).IsEmpty());
                records.push_back(table.GetRecordString(i).str() + "\r\n");
            }
            ASSERT_EQ(table.SetEntry(0, "O!", table.GetCount(), {"nieuw", "", "", "", "", "", "", ""}), c.kept);
        }  // saved
        std::string expected = CString::Format("%06d\r\n", c.kept + 1).str();
        for (const std::string& r : records)
            expected += r;
        expected += "O!%nieuw%%%%%%%%\r\n";
        EXPECT_EQ(ReadFile(kMainFileName), "00004098\r\n" + Scramble(expected));
    }
}

TEST_F(WordFormFiles, AnEntryWithoutTypeOrFormsIsNotWrittenBack)
{
    WriteFile(kMainFileName, "00000002\r\n000002\r\n%%%%%%%%%\r\nZ!%kat%katten%%%%%%%\r\n");
    {
        CVvData table;
        ASSERT_TRUE(Read(table));
        ASSERT_EQ(table.GetCount(), 2);
        ASSERT_TRUE(table.DeleteEntry("Z!", "kat"));
    }
    EXPECT_EQ(ReadFile(kMainFileName), "00004098\r\n" + Scramble("000000\r\n"));
}

TEST_F(WordFormFiles, AMissingUserFileIsNoErrorButAnUnreadableOneIs)
{
    CVvData table;
    CFileAv reader(&table);
    CString error;
    EXPECT_TRUE(reader.ReadFileVervoeg(kUserFileName, 1, &error));
    EXPECT_EQ(table.GetCount(), 0);
    // Something that is there under the name but cannot be read as a file.
    std::filesystem::create_directory(folder_ / kUserFileName);
    EXPECT_FALSE(reader.ReadFileVervoeg(kUserFileName, 1, &error));
    EXPECT_EQ(error, "[ReadFileVervoeg] Kan bestand niet openen");
}

TEST_F(WordFormFiles, SavedFilesAreScrambledVersionTwoAndReadBackTheSame)
{
    {
        CVvData table;
        CVvData::Forms verb = {"loop", "loopt", "loopt", "lopen", "liep", "liepen", "gelopen", "Z"};
        CVvData::Forms noun = {"Huis", "huizen", "", "", "", "", "", ""};
        CVvData::Forms mine = {"\xE9\xE9n", "", "", "", "", "", "", ""};
        table.SetEntry(0, "W!", 0, verb);
        table.SetEntry(1, "O!", 1, mine);
        table.SetEntry(0, "Z!", 2, noun);
    }  // the destructor saves both origins
    const std::string main = ReadFile(kMainFileName);
    EXPECT_EQ(main.substr(0, 10), "00004098\r\n");
    EXPECT_EQ(main, "00004098\r\n" + Scramble("000002\r\nW!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\n"
                                              "Z!%huis%huizen%%%%%%%\r\n"));
    CVvData table;
    CFileAv reader(&table);
    CString error;
    ASSERT_TRUE(reader.ReadFileVervoeg(kMainFileName, 0, &error));
    ASSERT_TRUE(reader.ReadFileVervoeg(kUserFileName, 1, &error));
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetRecordString(0), "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%");
    EXPECT_EQ(table.GetRecordString(1), "Z!%huis%huizen%%%%%%%");
    EXPECT_EQ(table.GetRecordString(2), "O!%\xE9\xE9n%%%%%%%%");
    EXPECT_EQ(table.GetOrigin(2), 1);
}

TEST_F(WordFormFiles, OnlyChangedFilesAreWrittenAndAnEmptiedFileKeepsItsHeader)
{
    WriteFile(kMainFileName, std::string("00000002\r\n000002\r\n") + kTwoRecords);
    WriteFile(kUserFileName, "00004098\r\n" + Scramble("000001\r\nO!%ja%%%%%%%%\r\n"));
    {
        CVvData table;
        CFileAv reader(&table);
        CString error;
        ASSERT_TRUE(reader.ReadFileVervoeg(kMainFileName, 0, &error));
        ASSERT_TRUE(reader.ReadFileVervoeg(kUserFileName, 1, &error));
        ASSERT_TRUE(table.DeleteEntry("O!", "ja"));
        EXPECT_TRUE(table.IsChanged(1));
        EXPECT_FALSE(table.IsChanged(0));
    }
    // The main file was only read: it keeps its plain version-2 bytes.
    EXPECT_EQ(ReadFile(kMainFileName), std::string("00000002\r\n000002\r\n") + kTwoRecords);
    EXPECT_EQ(ReadFile(kUserFileName), "00004098\r\n" + Scramble("000000\r\n"));
}

TEST_F(WordFormFiles, AFailedSaveIsReportedAndLeavesNoPartialFile)
{
    // The data folder is a file, so nothing can be written into it.
    const std::filesystem::path blocked = folder_ / "blocked";
    std::ofstream(blocked) << "x";
    (void)vesk::Profile("vennik").WriteProfileString("file", "path", CString(blocked.string()));
    {
        CVvData table;
        table.SetEntry(1, "O!", 0, {"ja", "", "", "", "", "", "", ""});
    }
    ASSERT_EQ(boxes_.count(), 1u);
    EXPECT_NE(boxes_.lastText().Find("niet worden opgeslagen"), -1);
}

}  // namespace

namespace {

// Damaged copies of a good file (bytes changed, cut, or repeated) are read
// or refused, never more: no crash, no hang, no runaway count.
TEST_F(WordFormFiles, DamagedFilesAreReadOrRefusedSafely)
{
    const std::string good = "00004098\r\n" + Scramble(std::string("000002\r\n") + kTwoRecords);
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(next() % 4);
        for (int c = 0; c < changes; ++c) {
            const size_t at = next() % bytes.size();
            switch (next() % 3) {
            case 0: bytes[at] = static_cast<char>(next() & 0xFF); break;
            case 1: bytes.resize(at); break;
            default: bytes.insert(at, bytes.substr(at, next() % 20)); break;
            }
            if (bytes.empty())
                break;
        }
        CVvData table;
        CFileAv reader(&table);
        reader.SetInput(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        CString error;
        if (reader.ParseInto(0, &error))
            EXPECT_LE(table.GetCount(), 999999);
        else
            EXPECT_FALSE(error.IsEmpty());
    }
}

}  // namespace
