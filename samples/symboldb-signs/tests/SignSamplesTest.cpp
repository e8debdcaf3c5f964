// The sample signs and Bliss symbols load from the files the build wrote and
// draw visibly; a picture of them is kept for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <QImage>

#include "platform/components/Canvas.h"
#include "platform/components/Streams.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/blisselements/BlissStore.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/CompositionDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Reads the written sample files back into fresh stores and draws them on one surface in five
// columns, each with a sign above and a Bliss symbol below. Read loads a whole file as bytes and
// gives an empty string when it cannot be opened, leaving the failure to the checks that follow.
// Inked then counts the non-white pixels of a cell to show that something was drawn. The stores
// stay alive for the whole test because the list of Bliss symbols borrows from them.
std::string Read(const char* name)
{
    std::ifstream in(std::filesystem::path(VESK_SIGN_SAMPLE_DIR) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Right and bottom are excluded, so a cell from 5 to 155 counts 150 pixels across and neighbouring
// cells share none.
int Inked(const gfx::RasterSurface& s, const TRect& r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += s.getPixel(x, y) != gfx::RGB(255, 255, 255);
    return n;
}

}  // namespace

TEST(SignSamples, EverySignAndSymbolDraws)
{
    TGlyphDB glyphs;
    TMemoryStream glyphBytes(Read("gebaren.gly"));
    ASSERT_TRUE(glyphs.ReadGlyphFile(glyphBytes));
    TDwFileIO signFile;
    TCompositionDB signs(signFile);
    TMemoryStream signBytes(Read("gebaren.dps"));
    ASSERT_TRUE(signs.Read(signBytes));
    ASSERT_EQ(signs.Compositions.size(), 5u);
    // The base store holds four symbols, the store that extends it blij and a second huis.
    TDwFileIO baseFile, extensionFile;
    TBlissStore base(baseFile), extension(extensionFile);
    TMemoryStream baseBytes(Read("blissbasis.bex")), extensionBytes(Read("blissplus.bex"));
    ASSERT_TRUE(base.ReadFrom(baseBytes));
    ASSERT_TRUE(extension.ReadFrom(extensionBytes));
    ASSERT_EQ(base.Symbols.Items.size(), 4u);
    ASSERT_EQ(extension.Symbols.Items.size(), 2u);
    std::vector<TBlissSymbol*> bliss;
    for (auto& s : base.Symbols.Items)
        bliss.push_back(s.get());
    // Item 0 is blij, the first symbol written to the extension. It takes index 4, which matches
    // the order of the codes.
    bliss.push_back(extension.Symbols.Items[0].get());

    gfx::RasterSurface surface(5 * 160, 2 * 160);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    // The loop reads indexes 0 to 9: five sign codes, then five Bliss codes in the same order as
    // the command line of the writer.
    const std::int32_t codes[] = {VESK_SIGN_SAMPLE_CODES};
    for (int i = 0; i < 5; ++i) {
        const TRect cell{i * 160 + 5, 5, i * 160 + 155, 155};
        EXPECT_EQ(signs.FindRef(codes[i], 1), i + 1);
        std::int32_t id = 0;
        // Uses the same split as the writer. Huis is asked of the base, because the extension
        // links that code to another symbol.
        TBlissStore& store = i < 4 ? base : extension;
        EXPECT_TRUE(store.GetSymbolId(codes[5 + i], 1, id)) << "Bliss code " << codes[5 + i];
        EXPECT_EQ(id, bliss[static_cast<size_t>(i)]->Id);
        signs.DrawById(glyphs, i + 1, nullptr, cell, true, canvas);
        EXPECT_GT(Inked(surface, cell), 500) << "sign " << i + 1;

        const TRect lower{i * 160 + 5, 165, i * 160 + 155, 315};
        // Set again for each symbol, so the lines do not depend on the pen that drawing the sign
        // left behind.
        canvas.Pen.Color = 0;
        canvas.Pen.Width = 3;
        // Scales 640 units to the 150 pixels of the cell, so a length of 256 units becomes 60
        // pixels.
        bliss[static_cast<size_t>(i)]->Draw(canvas, lower, 150.0 / 640, 0, 0, -1);
        EXPECT_GT(Inked(surface, lower), 150) << "Bliss symbol " << i + 1;
    }
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    // The image shares the surface's memory without copying it, so it has to be saved while
    // surface still exists.
    QImage image(reinterpret_cast<const uchar*>(surface.pixels().data()), surface.width(), surface.height(),
                 QImage::Format_RGB32);
    image.save(QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/voorbeeldgebaren.png"));
}
