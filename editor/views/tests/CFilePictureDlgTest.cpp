// The picture file dialog's preview: which selections load, the case of the
// extension, the preview rectangle and its painting, the added flags.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/views/CFilePictureDlg.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/DialogRunner.h"
#include "testing/ScopedTempDir.h"

namespace fs = std::filesystem;
using vesk::CString;

namespace {

// A 2 x 2 bitmap, every pixel red.
std::string redBitmap()
{
    std::string f;
    // Appends the low byte first, as BMP fields are stored, whatever the byte order of the
    // machine.
    auto u16 = [&f](unsigned v) { f += static_cast<char>(v & 0xFF); f += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    f += "BM";
    // The comma operator runs from left to right, so the fields land in file order. The 16 is the
    // pixel data: two rows of 6 bytes, each padded to 8.
    u32(54 + 16), u32(0), u32(54);
    u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < 2; ++y) {
        // The explicit length 3 is needed because the text begins with a zero byte, which would
        // otherwise end it at once.
        for (int x = 0; x < 2; ++x)
            f += std::string("\x00\x00\xFF", 3);
        f += std::string(2, '\0');
    }
    return f;
}

class CFilePictureDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder that carries a picture's extension, to show that the name alone is not enough.
        fs::create_directories(dir / "map.jpg");
        // All four files hold a good bitmap, so a refusal of "rood" or "map.jpg/x" can come only
        // from the name.
        for (const char* name : {"rood.bmp", "ROOD2.BMP", "rood", "map.jpg/x"})
            std::ofstream(dir / name, std::ios::binary) << redBitmap();
        std::ofstream(dir / "kapot.bmp", std::ios::binary) << "geen plaatje";
    }
    CString path(const char* name) const { return CString((dir / name).string()); }

    // Must stand before `dir`, which is initialised from it.
    const vesk::test::ScopedTempDir scratch{"picdlg"};
    const fs::path dir = scratch.path();
    CFilePictureDlg dlg{TRUE, nullptr, nullptr, 0, "Alle grafische bestanden|*.bmp;*.jpg||"};
};

TEST_F(CFilePictureDlgTest, OnlyAFileWithAnExtensionThatLoadsChangesThePreview)
{
    const struct {
        const char* name;
        bool loads;
    } cases[] = {
        {"map.jpg", false},     // a folder
        {"rood", false},        // no extension
        {"map.jpg/x", false},   // the folder's dot is no extension
        {"weg.bmp", false},     // does not exist
        {"kapot.bmp", false},   // not a picture
        {"rood.bmp", true},
        {"ROOD2.BMP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed selection leaves the previous picture in place, so without this IsLoaded would
        // answer for an earlier row.
        dlg.Preview().Clear();
        const int before = dlg.RefreshCount();
        dlg.OnFileNameChange(path(c.name));
        EXPECT_EQ(dlg.Preview().IsLoaded(), c.loads);
        EXPECT_EQ(dlg.RefreshCount(), before + (c.loads ? 1 : 0));
        if (c.loads) {
            EXPECT_EQ(dlg.Preview().Kind(), "BMP");
        }
    }
    // A failed selection keeps the picture shown before.
    dlg.OnFileNameChange(path("kapot.bmp"));
    // The picture still loaded is ROOD2.BMP, from the last row of the table.
    EXPECT_TRUE(dlg.Preview().IsLoaded());
}

TEST_F(CFilePictureDlgTest, PaintsInsideTheFrame)
{
    // The frame takes 2 pixels at the left and top and 3 at the right and bottom.
    EXPECT_EQ(CFilePictureDlg::PreviewRect({0, 0, 100, 80}), (vesk::gfx::Rect{2, 2, 97, 77}));
    dlg.OnFileNameChange(path("rood.bmp"));
    vesk::gfx::RasterSurface surface(40, 40, 0xFFFFFF);
    vesk::gfx::RasterBackend backend(surface);
    vesk::gfx::DeviceContext dc(backend);
    // For 40 by 40 the preview runs from 2 to 37, so both tested corners keep the white
    // background. Colours hold red in the low byte, which makes 0x0000FF red.
    dlg.OnPaint(dc, {0, 0, 40, 40});
    EXPECT_EQ(surface.getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.getPixel(39, 39), 0xFFFFFFu);
    EXPECT_EQ(surface.getPixel(20, 20), 0x0000FFu);
}

TEST_F(CFilePictureDlgTest, AddsItsFlagsAndRunsThePreviewHooks)
{
    // Masking allows other flags to be set as well; only the added ones must all be there.
    EXPECT_EQ(dlg.m_ofn.Flags & CFilePictureDlg::kAddedFlags, CFilePictureDlg::kAddedFlags);
    EXPECT_GT(dlg.m_previewSize.cx, 100);
    vesk::DialogRunner runner;
    runner.OnFileDialog([this](vesk::CFileDialog& d) {
        // Calling the hook by hand plays the user's click in the list. The preview can be loaded
        // afterwards only if the dialog connected the hook itself.
        d.m_onSelectionChanged(path("rood.bmp"));
        d.SetChosenPath(path("rood.bmp"));
        return vesk::IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), vesk::IDOK);
    EXPECT_TRUE(dlg.Preview().IsLoaded());
    EXPECT_EQ(dlg.GetFileExt(), "bmp");
}

}  // namespace
