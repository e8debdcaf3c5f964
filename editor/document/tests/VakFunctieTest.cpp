/*
 * Checks the two records kept for a cell: CVakSpecial with its value, type and text, and
 * CVakInstellingen with its colour. Records pass through an archive on a memory file: storeRecord
 * turns a cell into bytes, loadRecord reads bytes back and turns exceptions into a status. The
 * file version is passed to CVakSpecial's Serialize and is not part of the record, so both
 * directions must be given the same one. Other tests cover broken input, the text repair that
 * follows loading, and creation by class name.
 */
#include "editor/document/VakFunctie.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/CVakInstellingen.h"
#include "editor/document/CellType.h"
#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"

using vesk::CArchive;
using vesk::CMemFile;
using vesk::CString;
using vesk::ErrorKind;

namespace {

// Serialize stores or loads, so it is not const: store a copy.
std::string storeRecord(CVakSpecial v, int version)
{
    CMemFile f;
    {
        // The inner block closes and destroys the archive before Detach takes the bytes; an
        // archive may hold data in its buffer until it is closed.
        CArchive ar(&f, CArchive::store);
        v.Serialize(ar, version);
        ar.Close();
    }
    return f.Detach();
}

// Loads one record into v; the whole input must be used.
vesk::Status loadRecord(CVakSpecial& v, const std::string& bytes, int version)
{
    CMemFile f(bytes);
    return vesk::CaptureExceptions([&] {
        CArchive ar(&f, CArchive::load);
        v.Serialize(ar, version);
        // Reading too far already fails in the archive. This catches the opposite case, a record
        // that reads too little and leaves bytes behind.
        if (ar.BytesLeft() != 0)
            throw vesk::CArchiveException(vesk::CArchiveException::badFormat, "bytes left over");
    });
}

// Value comes before type, and both are 32-bit integers, so swapped arguments would compile
// without complaint.
CVakSpecial record(std::int32_t value, std::int32_t type, CString text)
{
    CVakSpecial v;
    v.m_nValue = value;
    v.m_nType = type;
    v.m_strText = std::move(text);
    return v;
}

}  // namespace

TEST(CVakSpecial, StartsAsAClearedCell)
{
    CVakSpecial v;
    EXPECT_EQ(v.m_nType, 0);
    EXPECT_EQ(v.m_nValue, 0x20);
    EXPECT_TRUE(v.m_strText.IsEmpty());

    // Every field gets a value other than its default first, so that Clear has to reset all three.
    v = record(5, 14, "x");
    v.Clear();
    EXPECT_EQ(v.m_nType, 0);
    EXPECT_EQ(v.m_nValue, 0x20);
    EXPECT_TRUE(v.m_strText.IsEmpty());

    // 0xFF000000 marks a cell that has no colour of its own.
    EXPECT_EQ(CVakInstellingen().m_crColour, 0xFF000000u);
    EXPECT_FALSE(CVakInstellingen().HasOwnColour());
}

TEST(CVakSpecial, RecordBytesInEveryFileVersion)
{
    struct Case {
        int version;
        std::int32_t value, type;
        const char* text;
        std::string bytes;
        // What loading gives back; it differs from value when 16 bits cannot hold that.
        std::int32_t valueRead;
    };
    using namespace std::string_literals;
    // Each record is the value, low byte first, then the type in 32 bits, a length and the text.
    // 70000 is 0x11170, so a version 5 record holds 70 11 and reads back as 4464, while -1 reads
    // back as 65535. The s suffix keeps zero bytes in the strings, and a literal is split after
    // \xFE so that a following letter such as b is not taken as another hex digit.
    const Case cases[] = {
        // Below version 6 the value is 16 bits: the low half is stored and
        // loads zero-extended.
        {1, 0x41, 7, "", "\x41\x00" "\x07\x00\x00\x00" "\x00"s, 0x41},
        {2, 1, 6, "", "\x01\x00" "\x06\x00\x00\x00" "\x00"s, 1},
        {3, 0x20, 0, "abc", "\x20\x00" "\x00\x00\x00\x00" "\x03" "abc"s, 0x20},
        {4, -1, 10, "", "\xFF\xFF" "\x0A\x00\x00\x00" "\x00"s, 0xFFFF},
        {5, 70000, 20, "\xFE" "x", "\x70\x11" "\x14\x00\x00\x00" "\x02\xFE" "x"s, 70000 & 0xFFFF},
        // From version 6 on all 32 bits.
        {6, 70000, 20, "", "\x70\x11\x01\x00" "\x14\x00\x00\x00" "\x00"s, 70000},
        {7, -2, 0x12345678, "a\xFE" "b", "\xFE\xFF\xFF\xFF" "\x78\x56\x34\x12" "\x03" "a\xFE" "b"s, -2},
        {7, static_cast<std::int32_t>(0x0303E846), 29, "", "\x46\xE8\x03\x03" "\x1D\x00\x00\x00" "\x00"s, 0x0303E846},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " value " << c.value);
        const CVakSpecial written = record(c.value, c.type, c.text);
        EXPECT_EQ(storeRecord(written, c.version), c.bytes);

        CVakSpecial read;
        ASSERT_TRUE(loadRecord(read, c.bytes, c.version).ok());
        EXPECT_EQ(read.m_nValue, c.valueRead);
        EXPECT_EQ(read.m_nType, c.type);  // kept as read, known or not
        EXPECT_EQ(read.m_strText.str(), c.text);
    }
}

TEST(CVakSpecial, TextsOfEveryLengthFormRoundTrip)
{
    for (int version : {5, 7}) {
        // As in MFC archives, a length below 255 takes one byte, one up to 0xFFFD a marker and 16
        // bits, and a longer one a second marker and 32 bits. The lengths stand on both sides of
        // each switch; 0xFFFE cannot use the 16-bit form because there it announces a wide string.
        for (int length : {0, 254, 255, 0xFFFD, 0xFFFE, 0xFFFF, 70000}) {
            SCOPED_TRACE(testing::Message() << "version " << version << " length " << length);
            const CVakSpecial written = record(300, 14, CString('t', length));
            const std::string bytes = storeRecord(written, version);
            CVakSpecial read;
            ASSERT_TRUE(loadRecord(read, bytes, version).ok());
            EXPECT_EQ(read.m_strText, written.m_strText);
            EXPECT_EQ(read.m_nValue, 300);
        }
    }
}

TEST(CVakSpecial, BrokenRecordsGiveTheArchiveErrorAndChangeNothing)
{
    using namespace std::string_literals;
    const std::string whole = "\x70\x11\x01\x00" "\x0E\x00\x00\x00" "\x03" "abc"s;
    struct Case {
        const char* what;
        std::string bytes;
        ErrorKind kind;
    };
    std::vector<Case> cases;
    // The whole record is 12 bytes, so this tries every cut from 0 to 11. The full length is left
    // out because it would load.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        cases.push_back({"cut short", whole.substr(0, cut), ErrorKind::EndOfData});
    // After the 0xFF marker the length reads 0x0100, or 256, but only two bytes follow.
    cases.push_back({"length beyond the data", "\x01\x00\x00\x00" "\x0E\x00\x00\x00" "\xFF\x00\x01" "ab"s,
                     ErrorKind::EndOfData});
    // FF FE FF announces a wide string. Its one character is fully present, so the error is about
    // the format and not about missing data.
    cases.push_back({"wide string", "\x01\x00\x00\x00" "\x0E\x00\x00\x00" "\xFF\xFE\xFF\x01" "a\x00"s,
                     ErrorKind::BadFormat});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", " << c.bytes.size() << " bytes");
        // The cell starts with contents of its own, which must survive: Serialize may change the
        // fields only once the whole record has been read.
        CVakSpecial v = record(9, 3, "kept");
        const vesk::Status s = loadRecord(v, c.bytes, 7);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().kind, c.kind);
        EXPECT_EQ(v.m_nValue, 9);
        EXPECT_EQ(v.m_nType, 3);
        EXPECT_EQ(v.m_strText.str(), "kept");
    }
}

TEST(CVakSpecial, SynthesizerTextRepairAfterLoad)
{
    struct Case {
        std::int32_t type;
        const char* text;
        const char* lastRead;
        const char* repaired;
    };
    // For type 14 the text is a word, the separator \xFE and an optional rest. "abc" lacks the
    // separator and gets one at the end; "\xFE" lacks the word and gets the one read last in
    // front. The type must match exactly, so -14 is left alone.
    const Case cases[] = {
        {14, "abc", "woord", "abc\xFE"},
        {14, "a\xFE" "b", "woord", "a\xFE" "b"},
        {14, "a\xFE", "woord", "a\xFE"},
        {14, "", "woord", "woord\xFE"},     // the word of the drawn object read last
        {14, "", "", "\xFE"},               // nothing read yet in this set
        {14, "\xFE", "woord", "woord\xFE"},
        // The general text after the separator stays: the word and a separator
        // alone, as the old rule wrote, would drop the "Tekst algemeen" the
        // user typed.
        {14, "\xFE" "x", "woord", "woord\xFE" "x"},
        // Other types keep their text whatever it holds.
        {27, "", "woord", ""},
        {4, "abc", "woord", "abc"},
        {-14, "", "woord", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " '" << c.text << "'");
        CVakSpecial v = record(1, c.type, c.text);
        v.RepairSynthesizerText(CString(c.lastRead));
        EXPECT_EQ(v.m_strText.str(), c.repaired);
        EXPECT_EQ(v.m_nValue, 1);
    }
}

TEST(CVakInstellingen, ColourRecord)
{
    CVakInstellingen written;
    written.m_crColour = 0x00C0C0C0;
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        written.Serialize(ar);
        ar.Close();
    }
    const std::string bytes = f.Detach();
    // The length 4 is needed because the last byte is zero. The record is the bare colour, with no
    // version given to Serialize.
    EXPECT_EQ(bytes, std::string("\xC0\xC0\xC0\x00", 4));

    CMemFile in(bytes);
    CVakInstellingen read;
    ASSERT_TRUE(vesk::CaptureExceptions([&] {
        CArchive ar(&in, CArchive::load);
        read.Serialize(ar);
    }).ok());
    EXPECT_EQ(read.m_crColour, 0x00C0C0C0u);
    EXPECT_TRUE(read.HasOwnColour());

    // One byte short of a colour. The load must fail and leave the default colour in place.
    CMemFile shortFile(std::string("\x00\x00\x00", 3));
    CVakInstellingen untouched;
    const vesk::Status s = vesk::CaptureExceptions([&] {
        CArchive ar(&shortFile, CArchive::load);
        untouched.Serialize(ar);
    });
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, ErrorKind::EndOfData);
    EXPECT_EQ(untouched.m_crColour, 0xFF000000u);
}

TEST(CellRecords, AreSerialisableClassesOfSchemaZero)
{
    for (const char* name : {"CVakSpecial", "CVakInstellingen"}) {
        SCOPED_TRACE(name);
        const vesk::CRuntimeClass* c = vesk::CRuntimeClass::FromName(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_wSchema, 0);
        // CreateObject hands over a new object that the caller must delete, hence the unique_ptr.
        std::unique_ptr<vesk::CObject> ob(c->CreateObject());
        ASSERT_NE(ob, nullptr);
        EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(vesk::CObject)));
        EXPECT_TRUE(ob->IsKindOf(c));
    }
    std::unique_ptr<vesk::CObject> ob(vesk::CRuntimeClass::CreateObject("CVakSpecial"));
    // This must stop the test on failure, since the static_cast below is valid only for a real
    // CVakSpecial.
    ASSERT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CVakSpecial)));
    const auto* v = static_cast<CVakSpecial*>(ob.get());
    EXPECT_EQ(v->m_nValue, CVakSpecial::ClearedValue);
    EXPECT_FALSE(ob->IsKindOf(RUNTIME_CLASS(CVakInstellingen)));
}
