/*
 * Checks the barcode database from three sides: the text it forms from a concept code and a
 * synonym, the counted handles it gives out, and the picture it draws. The fixture tests run
 * against a fake manager whose names database knows three concepts; the fixture installs it as the
 * global manager and puts the previous one back afterwards. Drawn barcodes go onto a raster
 * surface that is turned into a grey image and decoded by zbar, so the expected value is what a
 * scanner reads, check digit included.
 */
#include <gtest/gtest.h>

#include <zbar.h>

#include <set>
#include <string>
#include <vector>

#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/kinds/barcode/TBarcodeDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// The concepts the library knows, as the manager's names database answers them.
class KnownConcepts : public TVocabulary {
public:
    std::set<std::int32_t> codes;
    std::int32_t HasCC(std::int32_t cc) override { return codes.count(cc) ? 1 : 0; }
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return false; }
};

// Answers just enough for the database under test: no other database opens, no record exists, and
// name lookups go to the names member, which the fixture fills.
class FakeManager : public IDatabaseManager {
public:
    KnownConcepts names;
    TDatabase* OpenDatabase(std::int32_t, std::uint8_t) override { return nullptr; }
    void KeepOpen(std::int32_t) override {}
    bool HasRecord(std::int32_t, bool&) const override { return false; }
    bool StrictNames() const override { return false; }
    TDatabase* NamesDatabase() override { return &names; }
};

class BarcodeDBTest : public ::testing::Test {
protected:
    FakeManager manager;
    // Read before the constructor body replaces the global manager. The destructor puts it back
    // while manager is still alive, so the global is not left pointing at a dead fixture.
    IDatabaseManager* previous = DatabaseManager();
    BarcodeDBTest()
    {
        manager.names.codes = {100, 1234, 90000};
        SetDatabaseManager(&manager);
    }
    ~BarcodeDBTest() override { SetDatabaseManager(previous); }
};

TModifiers With(std::initializer_list<int> ms)
{
    TModifiers m;
    for (int e : ms)
        m.Include(e);
    return m;
}

std::string Scan(const gfx::RasterSurface& surface)
{
    std::vector<unsigned char> grey(static_cast<size_t>(surface.width()) * surface.height());
    // zbar gets one byte per pixel, and pure white alone counts as background; another colour
    // becomes 0 and reads as a bar.
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            grey[static_cast<size_t>(y) * surface.width() + x] =
                surface.getPixel(x, y) == gfx::RGB(255, 255, 255) ? 255 : 0;
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, static_cast<unsigned>(surface.width()), static_cast<unsigned>(surface.height()));
    // No cleanup handler is passed, so grey keeps ownership of the pixels and has to outlive the
    // image.
    zbar::zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    std::string text;
    if (zbar::zbar_scan_image(scanner, image) > 0)
        text = zbar::zbar_symbol_get_data(zbar::zbar_image_first_symbol(image));
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return text;
}

}  // namespace

TEST(BarcodeText, FromConceptAndSynonym)
{
    struct Case {
        std::int32_t cc;
        int syn;
        char selector;
        bool fixed;
        const char* text;
    };
    // The synonym fills the last two digits: concept 1234 with synonym 1 ends in 123401, with
    // synonym 12 in 123412, and concept 5 with synonym 3 in 0503.
    const Case cases[] = {
        {1234, 1, 'C', true, "830000123401"},  // EAN-13: 13 capped to 12, the check digit comes on top
        {1234, 1, '7', false, "DWC123401"},    // Code 39: free length
        {1234, 1, 'B', false, "0123401"},      // EAN-8: 7 digits and a check digit
        {90000, 2, 'B', true, "8310002"},      // private: the body cut to fit a fixed length
        {1234, 12, '7', false, "DWC123412"},
        {5, 3, ';', false, "830503"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBarcodeDB::BarcodeTextOf(c.cc, c.syn, c.selector, c.fixed), c.text) << c.cc << c.selector;
}

TEST_F(BarcodeDBTest, HandlesAreCountedAndNamedByCodeAndSynonym)
{
    TBarcodeDB db;
    TListObject* a = nullptr;
    TListObject* b = nullptr;
    EXPECT_FALSE(db.GetData(77, 1, a)) << "a concept the library does not know";
    ASSERT_TRUE(db.GetData(100, 1, a));
    EXPECT_FALSE(db.GetData(100, 2, b)) << "one synonym per known concept";
    ASSERT_TRUE(db.GetData(100, 1, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<TBcHandleData*>(a)->Handle, 100 * 150 + 1);
    TListObject* p = nullptr;
    ASSERT_TRUE(db.GetData(90000, 1, p));
    EXPECT_EQ(static_cast<TBcHandleData*>(p)->Handle, TBarcodeDB::kFirstPrivateHandle);
    // Two successful GetData calls gave out the same object, so it takes two releases before a
    // third one is refused.
    EXPECT_TRUE(db.ReleaseData(a));
    EXPECT_TRUE(db.ReleaseData(a));
    EXPECT_FALSE(db.ReleaseData(a)) << "gone after its last release";
}

TEST_F(BarcodeDBTest, WhatItDrawsAScannerReads)
{
    TBarcodeDB db;
    struct Case {
        TModifiers modifiers;
        const char* read;
    };
    // The modifier numbers are the character codes of the selectors: 55 is '7', 66 is 'B'. For the
    // default case, 830000123401 weighted 1, 3, 1, 3 and so on sums to 42, so the check digit is
    // 8.
    const Case cases[] = {
        {TModifiers{}, "8300001234018"},   // the default: EAN-13, fixed length, with its check digit
        {With({55}), "DWC123401"},          // Code 39
        {With({66, 50}), "01234015"},       // EAN-8 with its check digit
        {With({65, 50}), "830000123405"},   // UPC-A: its twelfth digit is the check digit
        {With({57}), "DWC123401"},          // Code 128 set A
    };
    for (const Case& c : cases) {
        gfx::RasterSurface surface(600, 200);
        gfx::RasterBackend backend(surface);
        gfx::DeviceContext dc(backend);
        TCanvas canvas(dc);
        ASSERT_TRUE(db.Draw(canvas, {20, 20, 580, 180}, 1234, 1, c.modifiers, nullptr, 2)) << c.read;
        EXPECT_EQ(Scan(surface), c.read);
    }
}

TEST_F(BarcodeDBTest, TurnedBarcodesAreFittedWithTheirSwappedSize)
{
    TBarcodeDB db;
    int w = 0, h = 0;
    ASSERT_TRUE(db.GetScaledSizeByCC(1234, 1, TModifiers{}, 100, w, h));
    EXPECT_EQ(h, 100);
    int tw = 0, th = 0;
    // Modifier 51 turns the barcode: the size 100 now sets the width, and the height equals the
    // width of the upright one.
    ASSERT_TRUE(db.GetScaledSizeByCC(1234, 1, With({51}), 100, tw, th));
    EXPECT_EQ(tw, 100);
    EXPECT_EQ(th, w);

    // Drawn turned into a tall cell: the bars lie across it, so a row through
    // the middle is one colour while a column shows bars and spaces.
    gfx::RasterSurface surface(120, 400);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    ASSERT_TRUE(db.Draw(canvas, {0, 0, 120, 400}, 1234, 1, With({51, 67}), nullptr, 2));
    int changesDown = 0;
    for (int y = 1; y < 400; ++y)
        changesDown += surface.getPixel(60, y) != surface.getPixel(60, y - 1);
    // Modifier 67 is selector 'C', EAN-13, whose 30 bars give 60 edges along the column, so 40 is
    // a loose lower limit.
    EXPECT_GT(changesDown, 40);
    TModifiers effective;
    EXPECT_EQ(db.EffectiveSelector(With({52, 60}), effective), '4') << "the lowest selector wins";
}
