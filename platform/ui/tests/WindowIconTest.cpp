/*
 * Checks that an icon is built only from an image with all its pixels, and that windows given the
 * same icon share one toolkit icon.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "platform/ui/WinApp.h"
#include "platform/ui/WindowIcon.h"
#include "platform/ui/Wnd.h"

namespace vesk {
namespace {

// Neither side may be negative: the cast to size_t would turn it into a huge count.
RasterImage Solid(int width, int height, std::uint32_t argb)
{
    return {width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), argb)};
}

TEST(WindowIcon, ImagesWithoutAllTheirPixelsGiveNoIcon)
{
    EnsureUiApplication();
    // A 4 x 4 image needs 16 pixels, so 15 is one short; the negative height comes with 16,
    // leaving its sign as the only fault.
    const struct {
        const char* what;
        RasterImage image;
    } cases[] = {
        {"empty", {}},
        {"no width", {0, 4, std::vector<std::uint32_t>(4)}},
        {"negative height", {4, -4, std::vector<std::uint32_t>(16)}},
        {"a pixel short", {4, 4, std::vector<std::uint32_t>(15)}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(WindowIcon(c.image).IsNull()) << c.what;
    EXPECT_FALSE(WindowIcon(Solid(4, 4, 0xFF102030u)).IsNull());
}

TEST(WindowIcon, WindowsGivenOneIconShowTheSameIcon)
{
    EnsureUiApplication();
    // Copies of one QIcon have equal cache keys, while icons built separately from the same pixels
    // do not.
    const WindowIcon icon(Solid(16, 16, 0xFF2060A0u));
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, "een", WS_POPUP, 0, 0, 40, 30, nullptr));
    ASSERT_TRUE(second.CreateEx(0, "twee", WS_POPUP, 0, 0, 40, 30, nullptr));
    first.SetIcon(icon);
    second.SetIcon(icon);
    // One icon to the toolkit, so that what it scales of it is made once.
    EXPECT_EQ(first.GetWidget()->windowIcon().cacheKey(), second.GetWidget()->windowIcon().cacheKey());
    // Asked for at its own 16 x 16 size, the picture needs no scaling and keeps its exact colour.
    EXPECT_EQ(first.GetWidget()->windowIcon().pixmap(16, 16).toImage().pixel(8, 8), 0xFF2060A0u);
    // A null icon leaves the window's icon as it was.
    second.SetIcon(WindowIcon());
    EXPECT_EQ(second.GetWidget()->windowIcon().cacheKey(), first.GetWidget()->windowIcon().cacheKey());
    first.DestroyWindow();
    second.DestroyWindow();
}

}  // namespace
}  // namespace vesk
