// The symbol and embedded objects inside sheet files: created by class name
// through the sheet reader, written back byte for byte, old database symbols
// converted after loading; and the makers the cell commands use.

#include <gtest/gtest.h>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawGlarvinZav.h"
#include "editor/document/CVeskDlib.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/base/StringTable.h"

using namespace sheetfixture;
using vesk::CString;

namespace {

// The explicit length 12 keeps the zero bytes; without it the string would stop at the first zero,
// after eight bytes.
const std::string kStorage("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00\x3E\x00", 12);

// Cell 0 of the sheet: a Bliss symbol, a database symbol, an embedded object
// with its item, and a second Bliss symbol whose class is given by index.
void symbolCell(Bytes& f, unsigned version)
{
    // A cell starts with its number of objects, then come the objects and last the cell's own
    // record. The count must match the objects written below, or the reader would take one kind of
    // record for another.
    f.u16(4);
    newClass(f, "CDrawBliss");  // class 1, object 2
    drawObjBase(f, version, -310, -230, 310, 230, "huis", 0x112233);
    f.u16(0).u16(1234).u16(100).str("huis").str("Huis").u16(0x1002).u16(0x40);
    newClass(f, "CDrawGlarvin");  // class 3, object 4
    drawObjBase(f, version, -310, 230, 310, -230, "\x7F");
    f.u16(0).u32(0x7718A115);
    // Version 7 stores concept code and synonym in 32 bits, the older form in 16. The older form
    // carries only the low halves: 0x00012345 becomes 0x2345 and 0x00010001 becomes 1, which is
    // what the version 6 test expects to read.
    version >= 7 ? f.u32(0x00012345).u32(0x00010001) : f.u16(0x2345).u16(1);
    f.str("boom").str("Boom").u16(0x80);
    newClass(f, "CDrawOleObj");  // class 5, object 6
    drawObjBase(f, version, -300, 220, 300, -220, "\x7F");
    f.u32(2540).u32(1905);
    newClass(f, "CDrawItem");  // class 7, object 8
    // The storage goes in as a 32-bit length, 12 here, followed by that many raw bytes, so zeros
    // inside it do not end it.
    f.u32(2).u32(1).u32(1).u32(static_cast<std::uint32_t>(kStorage.size())).raw(kStorage);
    f.str("").str("Grafiek").u16(0x40);
    // The high bit marks a reference to a class already named and the rest is its index, so 0x8001
    // means class 1. Classes and objects share one numbering: if another class were written before
    // CDrawBliss, this index would have to change.
    f.u16(0x8001);  // CDrawBliss again: object 9
    drawObjBase(f, version, -100, -100, 100, 100, "zon");
    f.u16(0).u16(20003).u16(140).str("zon").str("Zon").u16(2).u16(0);
    vak(f, version, 0x20, 0, "");
    // From version 4 on a cell also carries a 32-bit colour. 0xFF000000 is the value a cell
    // without a colour of its own has.
    if (version >= 4)
        f.u32(0xFF000000);
}

// Copies the list into a vector so that tests can pick objects by position. The pointers are
// borrowed, so the document must outlive the vector.
std::vector<CDrawObj*> Objects(const CDrawObjList& list)
{
    std::vector<CDrawObj*> out;
    for (CDrawObj* obj : list)
        out.push_back(obj);
    return out;
}

class SymbolObjectsInSheets : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        InstallSymbolObjects(*app, factory);
    }
    // Writes the bytes to a file in the test's folder and opens that as a sheet. The document
    // comes back even when loading failed; the result is in opened, so assert that before looking
    // at the cells.
    std::unique_ptr<CVeskDoc> open(const Bytes& f)
    {
        auto doc = std::make_unique<CVeskDoc>();
        opened = doc->OnOpenDocument(stored(writeFile(dir, "blad.K01", f)));
        return doc;
    }

    SymbolObjectFactory factory;
    ScopedSymbolObjectState state;
    bool opened = false;
};

}  // namespace

TEST_F(SymbolObjectsInSheets, VersionSevenSheetReadsEveryKindAndSavesByteIdentical)
{
    Bytes f;
    header(f, Header{});
    symbolCell(f, 7);
    emptyCells(f, 7, 255);
    // Version 7 sheets end with sixteen more 32-bit values after the 256 cells. The version 6 test
    // writes none, and both compare whole files, so the difference matters.
    for (std::uint32_t i = 0; i < 16; ++i)
        f.u32(0xFFFFFF);

    auto doc = open(f);
    ASSERT_TRUE(opened);
    const CDrawObjList& list = doc->m_objects[0];
    ASSERT_EQ(list.GetCount(), 4);
    const std::vector<CDrawObj*> objs = Objects(list);
    auto* bliss = dynamic_cast<CDrawBliss*>(objs[0]);
    auto* symbol = dynamic_cast<CDrawGlarvin*>(objs[1]);
    auto* embedded = dynamic_cast<CDrawOleObj*>(objs[2]);
    auto* second = dynamic_cast<CDrawBliss*>(objs[3]);
    // A cast to the wrong class gives null, so this one check covers the class and the order of
    // all four objects before the pointers are used.
    ASSERT_TRUE(bliss && symbol && embedded && second);
    EXPECT_EQ(bliss->m_nBlissNr, 1234);
    EXPECT_EQ(bliss->m_strDisplayText, "Huis");
    EXPECT_EQ(symbol->m_nConceptCode, 0x12345);
    EXPECT_EQ(symbol->m_nSynonym, 0x10001);
    EXPECT_EQ(embedded->m_strSecondText, "Grafiek");
    ASSERT_NE(embedded->Item(), nullptr);
    EXPECT_EQ(embedded->Item()->m_storage.size(), kStorage.size());
    EXPECT_EQ(embedded->m_pDocument, static_cast<vesk::CDocument*>(doc.get()));
    EXPECT_EQ(second->m_nBlissNr, 20003);
    // Loading also updates the application's totals: Bliss numbers 1234 and 20003 give a count of
    // 2 and a highest number of 20003. The database symbol has its own count, and the embedded
    // object adds to neither.
    EXPECT_EQ(app->m_nBlissCount, 2);
    EXPECT_EQ(app->m_nSymbolCount, 1);
    EXPECT_EQ(app->m_nHighestBliss, 20003);

    // Saving goes to a second file, so the comparison is with the bytes assembled above and not
    // with the file that was read.
    const auto out = dir / "opnieuw.K01";
    ASSERT_TRUE(doc->OnSaveDocument(stored(out)));
    EXPECT_TRUE(SameBytes(readFile(out), f.b));
}

TEST_F(SymbolObjectsInSheets, VersionSixKeepsSixteenBitCodes)
{
    Bytes f;
    Header h;
    h.version = 6;
    header(f, h);
    symbolCell(f, 6);
    emptyCells(f, 6, 255);
    auto doc = open(f);
    ASSERT_TRUE(opened);
    auto* symbol = dynamic_cast<CDrawGlarvin*>(Objects(doc->m_objects[0]).at(1));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_nConceptCode, 0x2345);
    EXPECT_EQ(symbol->m_nSynonym, 1);

    // Without this the sheet would be saved as version 7, as the test above shows, and the bytes
    // would differ. The codes already fit in 16 bits, so nothing is lost on the way back.
    app->m_nWriteVersion = 6;
    const auto out = dir / "zes.K01";
    ASSERT_TRUE(doc->OnSaveDocument(stored(out)));
    EXPECT_TRUE(SameBytes(readFile(out), f.b));
}

TEST_F(SymbolObjectsInSheets, OldDatabaseSymbolsInALibraryBelongToTheLibrary)
{
    Bytes f;
    Header h;
    h.version = 3;
    header(f, h);
    f.u16(1);
    newClass(f, "CDrawGlarvinZav");
    drawObjBase(f, 3, -310, 230, 310, -230, "vijf");
    f.u16(0).u32(static_cast<std::uint32_t>(CDrawGlarvinZav::kOldDatabaseId)).u16(77).u16(2);
    f.str("vijfhoek").str("Vijfhoek").u16(0x40);
    vak(f, 3, 0x20, 0, "");
    emptyCells(f, 3, 255);

    CVeskDlib lib;
    // Opened directly because open() makes a CVeskDoc, and this test is about the library as the
    // owner of what was converted.
    ASSERT_TRUE(lib.OnOpenDocument(stored(writeFile(dir, "oud.ZVL", f))));
    auto* converted = dynamic_cast<CDrawGlarvin*>(lib.m_objects[0].GetHead());
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->m_nDatabaseId, CDrawGlarvinZav::kNewDatabaseId);
    // It must not point at the converter's short-lived document.
    EXPECT_EQ(converted->m_pDocument, static_cast<vesk::CDocument*>(&lib));
}

TEST_F(SymbolObjectsInSheets, OldDatabaseSymbolsAreConvertedAfterLoading)
{
    Bytes f;
    Header h;
    h.version = 3;
    header(f, h);
    f.u16(3);
    newClass(f, "CDrawGlarvinZav");
    drawObjBase(f, 3, -310, 230, 310, -230, "vijf");
    f.u16(0).u32(static_cast<std::uint32_t>(CDrawGlarvinZav::kOldDatabaseId)).u16(77).u16(2);
    f.str("vijfhoek").str("Vijfhoek").u16(0x40);
    f.u16(0x8001);  // another old symbol, of a database that stays
    drawObjBase(f, 3, -10, 10, 10, -10, "");
    f.u16(0).u32(0x01020304).u16(5).u16(1).str("").str("").u16(0);
    newClass(f, "CDrawOleObj");
    drawObjBase(f, 3, -300, 220, 300, -220, "");
    f.u32(0).u32(0);
    newClass(f, "CDrawItem");
    f.u32(2).u32(1).u32(1).u32(0);
    f.str("a").str("b").u16(0x80);
    // A version 3 cell ends with this record; the colour follows only from version 4 on.
    vak(f, 3, 0x20, 0, "");
    emptyCells(f, 3, 255);

    auto doc = open(f);
    ASSERT_TRUE(opened);
    const CDrawObjList& list = doc->m_objects[0];
    // Conversion takes the old object out and appends its replacement, so the count stays 3 but
    // the order changes: the first object leaves, the other two move up one place, and the new
    // symbol comes last.
    ASSERT_EQ(list.GetCount(), 3);
    const std::vector<CDrawObj*> objs = Objects(list);
    EXPECT_NE(dynamic_cast<CDrawGlarvinZav*>(objs[0]), nullptr);
    EXPECT_NE(dynamic_cast<CDrawOleObj*>(objs[1]), nullptr);
    auto* converted = dynamic_cast<CDrawGlarvin*>(objs[2]);  // appended at the tail
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->m_nDatabaseId, CDrawGlarvinZav::kNewDatabaseId);
    EXPECT_EQ(converted->m_nConceptCode, 77);
    EXPECT_EQ(converted->m_nSynonym, 2);
    EXPECT_EQ(converted->m_strSecondText, "Vijfhoek");
    EXPECT_EQ(converted->m_nTextPlace, 0x40);
    EXPECT_EQ(app->m_nSymbolCount, 1);
    // The user is told of the conversion in a single message box.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), vesk::LoadString(IDS_GLARVINZAV_OMGEZET));
}

TEST_F(SymbolObjectsInSheets, MakersAndTextPlace)
{
    const CDrawObj::Rect r{-310, -230, 310, 230};
    // The one word given to a maker fills both texts of the object: the word itself and the text
    // shown with it.
    std::unique_ptr<CDrawObj> b = factory.MakeBliss(r, 12, 90, 2, CString("vogel"));
    auto* bliss = dynamic_cast<CDrawBliss*>(b.get());
    ASSERT_NE(bliss, nullptr);
    EXPECT_EQ(bliss->m_nBlissNr, 12);
    EXPECT_EQ(bliss->m_nSize, 90);
    EXPECT_EQ(bliss->m_nFlags, 2);
    EXPECT_EQ(bliss->m_strWord, "vogel");
    EXPECT_EQ(bliss->m_strDisplayText, "vogel");
    EXPECT_EQ(bliss->m_nKind, 0);

    std::unique_ptr<CDrawObj> g = factory.MakeGlarvin(r, 9, 8, 7, CString("boom"));
    auto* symbol = dynamic_cast<CDrawGlarvin*>(g.get());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_nDatabaseId, 9);
    EXPECT_EQ(symbol->m_nConceptCode, 8);
    EXPECT_EQ(symbol->m_nSynonym, 7);
    EXPECT_EQ(symbol->m_strFirstText, "boom");
    EXPECT_EQ(symbol->m_strSecondText, "boom");

    CDrawOleObj embedded(r);
    CDrawRect rect(r);
    // The list needs one element type, so the address of the embedded object is cast to the base
    // pointer the other two already have.
    for (CDrawObj* obj : {b.get(), g.get(), static_cast<CDrawObj*>(&embedded)})
        app->m_setTextPlace(*obj, 0x80);
    app->m_setTextPlace(rect, 0x80);  // not a kind with a caption: nothing happens
    EXPECT_EQ(bliss->m_nTextPlace, 0x80);
    EXPECT_EQ(symbol->m_nTextPlace, 0x80);
    EXPECT_EQ(embedded.m_nTextPlace, 0x80);

    // Every class can be created by the name the files carry.
    for (const char* name : {"CDrawBliss", "CDrawGlarvin", "CDrawGlarvinZav", "CDrawOleObj", "CDrawItem"})
        EXPECT_NE(vesk::CRuntimeClass::FromName(name), nullptr) << name;
}
