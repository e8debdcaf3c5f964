/*
 * Exercises the typed object lists: editing while walking, stable sorting, the archive bytes and
 * the refusal of malformed input. A small element type counts its live instances in one global,
 * and tests compare that count with the elements they expect to exist, which shows who deletes
 * what. The expected counts are absolute, so elements left over from one test would upset another.
 */
#include "platform/base/ObList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/MemFile.h"

using namespace vesk;

namespace {

int g_liveDots = 0;

class CDot : public CObject {
    DECLARE_SERIAL(CDot)
public:
    explicit CDot(int v = 0) : value(v) { ++g_liveDots; }
    ~CDot() override { --g_liveDots; }
    void Serialize(CArchive& ar) override
    {
        // Only the low 8 bits travel, so a value outside 0 to 255 changes on the way: 300 would
        // come back as 44.
        if (ar.IsStoring())
            ar << static_cast<std::uint8_t>(value);
        else {
            std::uint8_t v;
            ar >> v;
            value = v;
        }
    }
    int value;
};
IMPLEMENT_SERIAL(CDot, CObject, 0)

class CBigDot : public CDot {
    // Adds no data and inherits Serialize, so in an archive it is told from its base by its class
    // alone.
    DECLARE_SERIAL(CBigDot)
};
IMPLEMENT_SERIAL(CBigDot, CDot, 0)

std::vector<int> values(const CTypedObList<CDot>& l)
{
    std::vector<int> out;
    for (CDot* d : l)
        out.push_back(d->value);
    return out;
}

template <class F>
std::string storeList(F&& body)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    body(ar);
    ar.Close();
    return f.Detach();
}

}  // namespace

TEST(ObList, PositionsSurviveRemovalOfTheCurrentElement)
{
    {
        CTypedObList<CDot> l;
        for (int i = 1; i <= 6; ++i)
            l.AddTail(new CDot(i));
        l.AddHead(std::make_unique<CDot>(0));
        EXPECT_EQ(g_liveDots, 7);

        // Remove every odd element while walking the list.
        for (POSITION pos = l.GetHeadPosition(); pos;) {
            // GetNext returns the current element and moves pos on, so by the time cur is removed
            // pos already stands on the following element.
            POSITION cur = pos;
            if (l.GetNext(pos)->value % 2)
                l.RemoveAt(cur);
        }
        EXPECT_EQ(values(l), (std::vector<int>{0, 2, 4, 6}));
        EXPECT_EQ(g_liveDots, 4);  // removed elements were deleted

        POSITION two = l.Find(l.GetAt(l.FindIndex(1)));
        l.InsertBefore(two, new CDot(1));
        l.InsertAfter(two, new CDot(3));
        l.InsertAfter(l.GetTailPosition(), new CDot(7));
        EXPECT_EQ(values(l), (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
        EXPECT_EQ(l.FindIndex(7), nullptr);
        EXPECT_EQ(l.FindIndex(-1), nullptr);

        // Taking an element out hands over ownership.
        std::unique_ptr<CDot> tail = l.RemoveTail();
        EXPECT_EQ(tail->value, 7);
        EXPECT_EQ(l.GetTail()->value, 6);

        // Walking backwards.
        std::vector<int> back;
        for (POSITION pos = l.GetTailPosition(); pos;)
            back.push_back(l.GetPrev(pos)->value);
        EXPECT_EQ(back, (std::vector<int>{6, 4, 3, 2, 1, 0}));

        // A reference list does not delete.
        CTypedRefList<CDot> refs;
        refs.AddTail(l.GetHead());
        refs.RemoveAll();
        EXPECT_EQ(l.GetHead()->value, 0);
        // Six elements are left in the list and tail still owns the 7, which makes seven.
        EXPECT_EQ(g_liveDots, 7);
    }
    EXPECT_EQ(g_liveDots, 0);
}

TEST(ObList, SortKeepsPositionsOnTheirElements)
{
    CTypedObList<CDot> l(10);
    for (int v : {3, 1, 2, 1})
        l.AddTail(new CDot(v));
    POSITION three = l.GetHeadPosition();
    // The two 1s are equal by value, so only the pointer can tell which came first; index 1 holds
    // the earlier one.
    CDot* firstOne = l.GetAt(l.FindIndex(1));
    l.Sort([](const CDot* a, const CDot* b) { return a->value < b->value; });
    EXPECT_EQ(values(l), (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(l.GetAt(three)->value, 3);
    EXPECT_EQ(l.GetTailPosition(), three);
    EXPECT_EQ(l.GetHead(), firstOne);  // stable
    l.RemoveAt(three);
    EXPECT_EQ(l.GetTail()->value, 2);
}

TEST(ObList, SerializesAcrossTheCountEscapeWithBigBackReferences)
{
    const int n = 0x10000;  // beyond the 16-bit count
    CTypedObList<CDot> dots;
    for (int i = 0; i < n; ++i)
        dots.AddTail(new CDot(i & 0xFF));
    CTypedRefList<CDot> refs;
    // The class takes index 1 and its objects follow from 2, so the object at place i in the list
    // has index i + 2; for the last one that is 0xFFFF + 2 = 0x10001.
    refs.AddTail(dots.GetTail());  // index 0x10001: a 32-bit back-reference
    refs.AddTail(dots.GetHead());  // index 2
    // A class first met after index 0x7FFF is named by a 32-bit class tag later.
    CTypedObList<CDot> late;
    late.AddTail(new CBigDot);
    late.AddTail(new CBigDot);

    const std::string bytes = storeList([&](CArchive& ar) {
        dots.Serialize(ar);
        refs.Serialize(ar);
        late.Serialize(ar);
    });
    // Count escape, then the class once and a class tag per further object.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFF\x00\x00\x01\x00", 6));
    // The explicit lengths keep the zero bytes, and the literals are split before a class name
    // because the C would otherwise be read as a further hex digit of the escape. The late class
    // gets index 0x10002, right after the last dot; its second object names it by that index with
    // the top bit set, 0x80010002, low byte first.
    const std::string tail = std::string("\x02\x00" "\xFF\x7F" "\x01\x00\x01\x00" "\x02\x00", 10) +
                             std::string("\x02\x00" "\xFF\xFF\x00\x00\x07\x00" "CBigDot" "\x00", 16) +
                             std::string("\xFF\x7F" "\x02\x00\x01\x80" "\x00", 7);
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    CTypedObList<CDot> dots2;
    CTypedRefList<CDot> refs2;
    CTypedObList<CDot> late2;
    // The lists must be loaded in the order they were stored: refs2 holds back-references to
    // objects that dots2 has to read first.
    dots2.Serialize(ar);
    refs2.Serialize(ar);
    late2.Serialize(ar);
    ASSERT_EQ(late2.GetCount(), 2);
    EXPECT_TRUE(late2.GetTail()->IsKindOf(RUNTIME_CLASS(CBigDot)));
    ASSERT_EQ(dots2.GetCount(), n);
    EXPECT_EQ(dots2.GetAt(dots2.FindIndex(300))->value, 300 & 0xFF);
    EXPECT_EQ(refs2.GetHead(), dots2.GetTail());
    EXPECT_EQ(refs2.GetTail(), dots2.GetHead());
}

TEST(ObList, OwningListRefusesSharedNullAndImpossibleElements)
{
    const std::string dot = std::string("\xFF\xFF\x00\x00\x04\x00" "CDot" "\x05", 11);  // class 1, object 2
    struct Case {
        const char* what;
        std::string bytes;
        CArchiveException::Cause cause;
    };
    // The first case refers back to object 2, which an owning list would otherwise hold twice and
    // delete twice. The last one claims 0x0FFFFFFF elements but carries one, so the data runs out
    // at the second.
    const Case cases[] = {
        {"the same object twice", std::string("\x02\x00", 2) + dot + std::string("\x02\x00", 2), CArchiveException::badFormat},
        {"a null element", std::string("\x01\x00\x00\x00", 4), CArchiveException::badFormat},
        {"a count beyond the data", std::string("\xFF\xFF\xFF\xFF\xFF\x0F", 6) + dot, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CMemFile f(c.bytes);
            CArchive ar(&f, CArchive::load);
            CTypedObList<CDot> l;
            try {
                l.Serialize(ar);
                ADD_FAILURE() << "no error";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, c.cause);
            }
        }
        EXPECT_EQ(g_liveDots, 0);  // what was read before the error is freed with the list
    }
}
