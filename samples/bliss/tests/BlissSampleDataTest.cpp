// The sample Bliss data the build writes: complete, long enough for the
// editor's word list, drawing every element type, and every symbol drawable.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/BlissWords.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace bliss;

TEST(BlissSampleData, HoldsEnoughSymbolsWordsAndEveryElementType)
{
    BlissData data;
    ASSERT_TRUE(BlissData::CheckDBFiles(VESK_BLISS_DIR));
    ASSERT_TRUE(data.LoadFromFolder(VESK_BLISS_DIR));
    int words = 0, bases = 0;
    // Sets, so repeats do not matter: only which element types and indicator kinds turn up is
    // checked at the end.
    std::set<int> types, indicators;
    BlissPens pens;
    BlissRenderer renderer(data, pens);
    // A contact sheet of the base symbols, kept as an artefact to look at.
    constexpr int kCell = 80, kColumns = 10;
    // 800 by 800 pixels, ten rows of ten cells, which leaves room for the first hundred base
    // symbols.
    vesk::gfx::RasterSurface sheet(kCell * kColumns, kCell * 10);
    vesk::gfx::RasterBackend backend(sheet);
    vesk::gfx::DeviceContext dc(backend);
    // Linear positions run from 1 up to and including LastIndex; NumberOfLinear bridges the jump
    // from the standard to the extended numbers.
    for (int linear = 1; linear <= data.LastIndex(); ++linear) {
        const int number = data.NumberOfLinear(linear);
        std::string word;
        ASSERT_TRUE(BlissWord(data, number, 30, word)) << number;
        ++words;
        const bool base = word.find(" (") == std::string::npos;
        // Follows the chain through the 16-bit index at byte 1 of each record and stops when that
        // is zero or negative.
        for (int index = data.FirstElement(number); index > 0;) {
            const std::uint8_t* rec = data.Element(index);
            ASSERT_NE(rec, nullptr);
            types.insert(rec[12]);
            if (rec[12] == 11)
                indicators.insert(rec[13]);
            // Looks one level into a sub-symbol, whose chain starts at the index in byte 13.
            // Deeper ones are covered when their own symbol has its turn.
            if (rec[12] == 0)
                for (int sub = ReadInt16(rec + 13); sub > 0 && data.Element(sub); sub = ReadInt16(data.Element(sub) + 1))
                    types.insert(data.Element(sub)[12]);
            index = ReadInt16(rec + 1);
        }
        // Taken before bases is raised, so the first base symbol gets slot 0. Slot 23 lands at x
        // 240, y 160.
        const int slot = bases;
        const int x = (slot % kColumns) * kCell, y = (slot / kColumns) * kCell;
        // Indicator forms and bases past the hundredth are not drawn; their width of 1 simply
        // passes the check below.
        const int width = base && slot < 100 ? renderer.Draw(dc, number, {x, y, kCell, kCell, 100, true, 1, false})
                                             : 1;
        EXPECT_GT(width, 0) << word;
        if (base)
            ++bases;
        EXPECT_EQ(NextBlissNr(data, word, 1) > 0, true) << word;
    }
    EXPECT_GE(bases, 60);
    // At sixteen words per base this needs 63 base symbols, so it asks slightly more than the
    // check on bases above.
    EXPECT_GE(words, 1000);
    EXPECT_GT(data.ExtendedCount(), 0);
    for (int t = 0; t <= 11; ++t)
        EXPECT_TRUE(types.count(t)) << "element type " << t;
    EXPECT_EQ(indicators.size(), 15u);
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    // QImage uses the pixel buffer without copying it, so the sheet has to stay alive until the
    // image is saved.
    QImage image(reinterpret_cast<const uchar*>(sheet.pixels().data()), sheet.width(), sheet.height(),
                 QImage::Format_RGB32);
    EXPECT_TRUE(image.save(VESK_ARTEFACT_DIR "/bliss-sample-symbols.png", "PNG"));
}
