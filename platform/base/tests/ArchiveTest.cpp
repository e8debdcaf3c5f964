/*
 * Pins down the archive's byte format and its errors. Values go through store() and the bytes are
 * compared with fixtures assembled by Bytes, or fixture bytes are read back, with readNodes
 * turning a counted list into object pointers. Nodes created by a read have no owner: they enter
 * liveNodes on construction, and the fixture's TearDown deletes what is left. Reading finds the
 * test classes by name, which relies on the registrars in their IMPLEMENT lines.
 */
#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/base/File.h"
#include "platform/base/MemFile.h"
#include "platform/base/Paths.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;

namespace {

// Test classes. Every live node is tracked, so that each test can check that
// nothing was deleted twice and clean up what a failed read left behind.
std::set<CObject*>& liveNodes()
{
    static std::set<CObject*> s;
    return s;
}

class CNode : public CObject {
    DECLARE_SERIAL(CNode)
public:
    CNode() { liveNodes().insert(this); }
    ~CNode() override { liveNodes().erase(this); }
    void Serialize(CArchive& ar) override
    {
        // Both branches must keep the same field order, as the record has no field names. A node
        // with value 1, name "a" and no link takes 4 + 2 + 2 bytes.
        if (ar.IsStoring())
            ar << value << name << static_cast<const CObject*>(link);
        else
            ar >> value >> name >> link;
    }
    std::int32_t value = 0;
    CString name;
    // Destroying a node leaves its link alone, so cycles and shared targets do no harm in
    // TearDown.
    CNode* link = nullptr;  // not owned
};
IMPLEMENT_SERIAL(CNode, CObject, 0)

class CLeaf : public CNode {
    DECLARE_SERIAL(CLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        // The base record comes first in both directions; the leaf's own field follows it.
        CNode::Serialize(ar);
        // A record that depends on the version the archive carries.
        if (ar.IsStoring())
            ar << extra;
        else if (ar.GetFileVersion() >= 2)
            ar >> extra;
    }
    std::uint16_t extra = 0;
};
IMPLEMENT_SERIAL(CLeaf, CNode, 0)

class CVersioned : public CObject {
    // Derived from CObject and not from CNode, so that a valid, registered class can turn up where
    // a CNode is expected.
    DECLARE_SERIAL(CVersioned)
};
IMPLEMENT_SERIAL(CVersioned, CObject, 1)

class CNotStored : public CObject {
    // Registered by name but with the schema 0xFFFF, so it can be created and yet must be refused
    // by the archive.
    DECLARE_DYNCREATE(CNotStored)
};
IMPLEMENT_DYNCREATE(CNotStored, CObject)

template <class F>
std::string store(F&& body, int version = 2)
{
    CMemFile f(4096);
    {
        // The inner scope destroys the archive before Detach takes the file's bytes away.
        CArchive ar(&f, CArchive::store, 4096);
        ar.SetFileVersion(version);
        body(ar);
        ar.Close();
    }
    return f.Detach();
}

// Byte writer for hand-assembled fixtures, independent of the archive.
struct Bytes {
    std::string s;
    Bytes& b(unsigned v) { s += static_cast<char>(v & 0xFF); return *this; }
    // Low byte first: w(0x0302) appends 02 03, and d() builds on it in the same order.
    Bytes& w(unsigned v) { return b(v).b(v >> 8); }
    Bytes& d(std::uint32_t v) { return w(v & 0xFFFF).w(v >> 16); }
    Bytes& raw(std::string_view t) { s += t; return *this; }
    // Only for texts shorter than 255 bytes, since a length byte of 0xFF announces a longer form.
    Bytes& str(std::string_view t) { return b(static_cast<unsigned>(t.size())).raw(t); }
    // The tag 0xFFFF announces a class not met before; schema, name length and name follow, each
    // number in 16 bits and the name without a terminator.
    Bytes& newClass(std::string_view name, unsigned schema = 0)
    {
        return w(0xFFFF).w(schema).w(static_cast<unsigned>(name.size())).raw(name);
    }
};

// The caller gets bare pointers. If a read throws halfway, the vector is lost but liveNodes still
// knows the objects, so TearDown can delete them.
std::vector<CNode*> readNodes(const std::string& bytes, int version = 2)
{
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    ar.SetFileVersion(version);
    std::vector<CNode*> out;
    const std::uint32_t n = ar.ReadCount();
    for (std::uint32_t i = 0; i < n; ++i) {
        CNode* p = nullptr;
        ar >> p;
        out.push_back(p);
    }
    return out;
}

class ArchiveTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Take the first node anew each time: the destructor erases it from the set, which would
        // break an iterator held across the delete. Nodes local to a test are gone by now, so only
        // heap nodes remain.
        while (!liveNodes().empty())
            delete *liveNodes().begin();
    }
};

}  // namespace

TEST_F(ArchiveTest, StringLengthFormsAtEveryBoundary)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // A length up to 254 fits in one byte. From 255 a 0xFF byte and 16 bits are used, and from
    // 0xFFFE a further 0xFFFF and 32 bits: 70000 is stored as FF, FF FF, 70 11 01 00.
    const Case cases[] = {
        {0, Bytes().b(0).s},
        {254, Bytes().b(254).s},
        {255, Bytes().b(0xFF).w(255).s},
        {0xFFFD, Bytes().b(0xFF).w(0xFFFD).s},
        // 0xFFFE as a 16-bit length would be the wide marker.
        {0xFFFE, Bytes().b(0xFF).w(0xFFFF).d(0xFFFE).s},
        {0xFFFF, Bytes().b(0xFF).w(0xFFFF).d(0xFFFF).s},
        {70000, Bytes().b(0xFF).w(0xFFFF).d(70000).s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // A byte above 0x7F at the end shows that text passes through unconverted and that its
        // last character is not lost.
        if (!text.empty())
            text.back() = '\xE9';
        // The extra byte behind the text shows that the reader stops exactly at the text's end; it
        // is the + 1 in the size check below.
        const std::string bytes = store([&](CArchive& ar) { ar << CString(text) << std::uint8_t(0x5A); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length + 1);
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
        CMemFile f(bytes);
        CArchive ar(&f, CArchive::load);
        CString back;
        std::uint8_t after = 0;
        ar >> back >> after;
        EXPECT_EQ(back.str(), text);
        EXPECT_EQ(after, 0x5A);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
}

TEST_F(ArchiveTest, ShortLengthFormsWrittenByOthersAreRead)
{
    // A 16-bit or 32-bit form may carry a small length; readers accept it.
    const std::string bytes = Bytes().b(0xFF).w(2).raw("ab").b(0xFF).w(0xFFFF).d(1).raw("c").s;
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    EXPECT_EQ(ar.ReadCString(), "ab");
    EXPECT_EQ(ar.ReadCString(), "c");
}

TEST_F(ArchiveTest, WideStringIsRefusedInNarrowFieldOrConvertedOnRequest)
{
    // 0xFF 0xFFFE, then the length in characters, then UTF-16LE: "é€" + U+1F600.
    const std::string bytes = Bytes().b(0xFF).w(0xFFFE).b(4).w(0xE9).w(0x20AC).w(0xD83D).w(0xDE00).s;
    {
        // The refused read stops partway through the string, so the second attempt needs its own
        // file and archive.
        CMemFile f(bytes);
        CArchive ar(&f, CArchive::load);
        try {
            ar.ReadCString();
            FAIL() << "wide string accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
        }
    }
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    // In Windows-1252 é is E9 and the euro sign is 80. The surrogate pair has no counterpart and
    // becomes a single question mark, so four units give three characters.
    EXPECT_EQ(ar.ReadCString(CArchive::WideStrings::Convert).str(), "\xE9\x80?");
}

TEST_F(ArchiveTest, ListCountsAcrossTheEscape)
{
    struct Case {
        std::uint32_t count;
        std::string bytes;
    };
    // 0xFFFF in the 16-bit field means that a 32-bit count follows. The count 0xFFFF itself must
    // therefore take the long form, FF FF FF FF 00 00, while 0xFFFE still fits the short one.
    const Case cases[] = {
        {0, Bytes().w(0).s},
        {0xFFFE, Bytes().w(0xFFFE).s},
        {0xFFFF, Bytes().w(0xFFFF).d(0xFFFF).s},
        {0x10000, Bytes().w(0xFFFF).d(0x10000).s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string bytes = store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, c.bytes);
        CMemFile f(bytes);
        CArchive ar(&f, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

TEST_F(ArchiveTest, FixedWidthValuesAreLittleEndian)
{
    const std::string bytes = store([](CArchive& ar) {
        ar << std::uint8_t(0x01) << std::uint16_t(0x0302) << std::uint32_t(0x07060504) << std::int16_t(-2) << std::int32_t(-3);
    });
    // Negative numbers are stored in two's complement: -2 as FE FF and -3 as FD FF FF FF.
    EXPECT_EQ(bytes, Bytes().b(1).w(0x0302).d(0x07060504).w(0xFFFE).d(0xFFFFFFFD).s);
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    std::uint8_t a;
    std::uint16_t b;
    std::uint32_t c;
    std::int16_t d;
    std::int32_t e;
    ar >> a >> b >> c >> d >> e;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0x0302);
    EXPECT_EQ(c, 0x07060504u);
    EXPECT_EQ(d, -2);
    EXPECT_EQ(e, -3);
}

TEST_F(ArchiveTest, GraphWithRepeatedClassesAndBackReferencesRoundTrips)
{
    CNode a, b;
    CLeaf c;
    a.value = 1;
    a.name = "a";
    b.value = 2;
    b.link = &a;  // back-reference to an object written before
    c.value = 3;
    c.extra = 0xBEEF;
    c.link = &c;  // refers to itself from inside its own record
    // b is listed twice and the last entry is null, so five entries stand for three objects.
    const std::vector<CObject*> list = {&a, &b, &c, &b, nullptr};

    const std::string bytes = store([&](CArchive& ar) {
        ar.WriteCount(static_cast<std::uint32_t>(list.size()));
        for (CObject* p : list)
            ar << p;
    });
    // Indexes: CNode 1, a 2, b 4 ... written as tags in this exact form.
    const std::string expected = Bytes()
                                     .w(5)
                                     .newClass("CNode").d(1).str("a").w(0)          // class 1, a = 2
                                     .w(0x8001).d(2).str("").w(2)                   // b = 3, link -> a
                                     .newClass("CLeaf").d(3).str("").w(5).w(0xBEEF) // class 4, c = 5, link -> c
                                     .w(3)                                          // b again
                                     .w(0)                                          // null
                                     .s;
    // Classes and objects share one numbering: CNode 1, a 2, b 3, CLeaf 4, c 5. A known class is
    // written as 0x8000 plus its index, a known object as its bare index, and null as 0.
    EXPECT_EQ(bytes, expected);

    // The three local nodes are in the set too, so count from here.
    const std::size_t before = liveNodes().size();
    const std::vector<CNode*> back = readNodes(bytes);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(liveNodes().size(), before + 3);  // three objects, not five
    EXPECT_EQ(back[0]->value, 1);
    EXPECT_EQ(back[0]->name, "a");
    EXPECT_EQ(back[1]->link, back[0]);
    // The same address, not just equal contents: a repeated index must give back the object
    // already read.
    EXPECT_EQ(back[3], back[1]);
    EXPECT_EQ(back[4], nullptr);
    ASSERT_TRUE(back[2]->IsKindOf(RUNTIME_CLASS(CLeaf)));
    EXPECT_TRUE(back[2]->IsKindOf(RUNTIME_CLASS(CNode)));
    EXPECT_FALSE(back[0]->IsKindOf(RUNTIME_CLASS(CLeaf)));
    // This works only if an object gets its index before its record is read, because index 5
    // appears inside the record of object 5.
    EXPECT_EQ(back[2]->link, back[2]);
    // The cast relies on the kind check above. The field is present because readNodes uses version
    // 2 by default.
    EXPECT_EQ(static_cast<CLeaf*>(back[2])->extra, 0xBEEF);
}

TEST_F(ArchiveTest, HandAssembledFixtureReadsToTheRightObjects)
{
    // Written byte by byte: a leaf first (so CLeaf is class 1), then two nodes
    // sharing class 3, the second linking back to the leaf (index 2).
    const std::string bytes = Bytes()
                                  .w(3)
                                  .newClass("CLeaf").d(0xFFFFFFFF).str("blad").w(0)   // class 1, object 2
                                  .newClass("CNode").d(40000).b(0xFF).w(300).raw(std::string(300, 'z')).w(0) // class 3, object 4
                                  .w(0x8003).d(7).str("\xE9\xE9n").w(2)               // object 5 -> object 2
                                  .s;
    // Read with version 1, where a leaf has no extra field.
    const std::vector<CNode*> nodes = readNodes(bytes, 1);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->GetRuntimeClass(), RUNTIME_CLASS(CLeaf));
    // The stored 0xFFFFFFFF comes back as a signed 32-bit value.
    EXPECT_EQ(nodes[0]->value, -1);
    EXPECT_EQ(nodes[0]->name, "blad");
    EXPECT_EQ(nodes[1]->GetRuntimeClass(), RUNTIME_CLASS(CNode));
    EXPECT_EQ(nodes[1]->value, 40000);
    // 300 characters need the 0xFF form with a 16-bit length.
    EXPECT_EQ(nodes[1]->name.GetLength(), 300);
    EXPECT_EQ(nodes[2]->name.ToUtf8(), "één");
    EXPECT_EQ(nodes[2]->link, nodes[0]);
}

TEST_F(ArchiveTest, BrokenDataGivesTheArchiveError)
{
    // Two linked nodes: CNode is 1, the first object 2, the second 3 with a link to 2. The
    // truncation loop below cuts this stream.
    const std::string good = Bytes().w(2).newClass("CNode").d(1).str("a").w(0).w(0x8001).d(2).str("b").w(2).s;
    struct Case {
        const char* what;
        std::string bytes;
        CArchiveException::Cause cause;
    };
    // 0x7FFF announces a 32-bit tag whose top bit marks a class, so 0x80000009 asks for class 9
    // and 0x12345 for an object. In the two mixed-up cases the index exists but is of the wrong
    // sort: 1 is the class and 2 the object. The length 0xFFFFFFF0 has no text behind it and must
    // end as endOfFile.
    const Case cases[] = {
        {"class index never read", Bytes().w(1).w(0x8005).s, CArchiveException::badIndex},
        {"class index 0", Bytes().w(1).w(0x8000).s, CArchiveException::badIndex},
        {"big class index never read", Bytes().w(1).w(0x7FFF).d(0x80000009).s, CArchiveException::badIndex},
        {"object index never read", Bytes().w(1).w(9).s, CArchiveException::badIndex},
        {"big object index never read", Bytes().w(1).w(0x7FFF).d(0x12345).s, CArchiveException::badIndex},
        {"object index naming a class", Bytes().w(2).newClass("CNode").d(1).str("").w(0).w(1).s, CArchiveException::badIndex},
        {"class index naming an object", Bytes().w(2).newClass("CNode").d(1).str("").w(0).w(0x8002).s, CArchiveException::badIndex},
        {"unknown class name", Bytes().w(1).newClass("CDrawNothing").s, CArchiveException::badClass},
        {"class name too long", Bytes().w(1).w(0xFFFF).w(0).w(0xFFFF).s, CArchiveException::badClass},
        {"class that is never stored", Bytes().w(1).newClass("CNotStored", 0xFFFF).s, CArchiveException::badClass},
        {"class of another kind", Bytes().w(1).newClass("CVersioned", 1).s, CArchiveException::badClass},
        {"wrong schema", Bytes().w(1).newClass("CNode", 1).s, CArchiveException::badSchema},
        {"string longer than the data", Bytes().w(1).newClass("CNode").d(1).b(0xFF).w(0xFFFF).d(0xFFFFFFF0).s,
         CArchiveException::endOfFile},
        {"wide string in a narrow field", Bytes().w(1).newClass("CNode").d(1).b(0xFF).w(0xFFFE).b(1).w('a').s,
         CArchiveException::badFormat},
        {"truncated inside a tag", good.substr(0, 3), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readNodes(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
        // The open paths see the same failure as a Status.
        const Status s = CaptureExceptions([&] { readNodes(c.bytes); });
        // Only endOfFile becomes EndOfData; the other causes in the table all become BadFormat.
        EXPECT_EQ(s.error().kind, c.cause == CArchiveException::endOfFile ? ErrorKind::EndOfData : ErrorKind::BadFormat);
    }
    // Every truncation of a good stream is an end-of-data error.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        const Status s = CaptureExceptions([&] { readNodes(good.substr(0, n)); });
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().kind, ErrorKind::EndOfData);
    }
    // The uncut stream reads well, so the errors above come from the cuts alone.
    EXPECT_EQ(readNodes(good).size(), 2u);
}

TEST_F(ArchiveTest, FileArchiveCrossesBufferBoundaries)
{
    const vesk::test::ScopedTempDir scratch("archive_file");
    const std::filesystem::path& dir = scratch.path();
    const CString path = ToStoredPath(dir / "Blad.K01");
    // Sized once and not grown: the archive and liveNodes know nodes by address, and a copy would
    // bypass the default constructor that does the tracking.
    std::vector<CNode> nodes(300);
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        // With a buffer of 128 bytes and names of up to 299 characters, records straddle the
        // buffer's edge and some texts are larger than the whole buffer.
        CArchive ar(&f, CArchive::store, 128);
        ar.WriteCount(static_cast<std::uint32_t>(nodes.size()));
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].value = static_cast<std::int32_t>(i);
            nodes[i].name = CString(std::string(i, 'q'));
            ar << static_cast<const CObject*>(&nodes[i]);
        }
        // The archive closes first, while the file is still open to take its remaining bytes.
        ar.Close();
        f.Close();
    }
    CFile f(path, CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&f, CArchive::load, 128);
    const std::uint32_t n = ar.ReadCount();
    ASSERT_EQ(n, nodes.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        CNode* p = nullptr;
        ar >> p;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->value, static_cast<std::int32_t>(i));
        EXPECT_EQ(p->name.GetLength(), static_cast<int>(i));
    }
    EXPECT_EQ(ar.BytesLeft(), 0u);
    // With nothing left, even a count must throw and not return a made-up value.
    EXPECT_THROW(ar.ReadCount(), CArchiveException);
}

TEST_F(ArchiveTest, DirectionIsEnforced)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    std::uint16_t v;
    // Reading from a storing archive throws, so v is left unset and must not be used.
    EXPECT_THROW(ar >> v, CArchiveException);
    CNotStored ns;
    // The direction is right here; it is the class's 0xFFFF schema that makes the archive refuse.
    EXPECT_THROW(ar << static_cast<const CObject*>(&ns), CArchiveException);
}

// A plain TEST without the fixture has no TearDown to clean up, so each created object is deleted
// by hand.
TEST(RuntimeClass, CreationByName)
{
    CObject* p = CRuntimeClass::CreateObject("CLeaf");
    ASSERT_NE(p, nullptr);
    // The object is made from the name alone, yet it carries the record of CLeaf, whose base chain
    // leads to CNode.
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CNode)));
    EXPECT_TRUE(p->IsSerializable());
    delete p;
    EXPECT_EQ(CRuntimeClass::CreateObject("cleaf"), nullptr);  // names are exact
    // Creation by name needs just a registered factory; being storable is a separate matter,
    // decided by the schema.
    p = CRuntimeClass::CreateObject("CNotStored");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsSerializable());
    delete p;
}
