// The sample set's sheets shown side by side ("Toon alles", "Toon naast
// elkaar") and their frames as the probe sees them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/realinput/Program.h"
#include "testing/realinput/RealInput.h"
#include "tests/realinput/EditorSession.h"

namespace realinput {

constexpr int kSheets = 3;  // the sample set

inline const std::string kFrameTitlePrefix = "Vesk Color - Blad: ";

inline std::string FrameTitle(int n) { return kFrameTitlePrefix + std::to_string(n); }

inline bool Overlap(const Item& a, const Item& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// An icon is about one title bar high; a frame shown whole has room for its sheet.
inline bool IsIcon(const Item& frame) { return frame.h < 60; }

inline Item Frame(Program& p, int n) { return p.Find(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(n))})); }

// Every sheet shown and tiled side by side, none over another.
inline void TileTheSet(Program& p)
{
    for (int id : {kShowAll, kShowSideBySide}) {
        ASSERT_TRUE(p.ClickOn(All({OfClass("QCheckBox"), WithId(id)}), "the display bar's check box " + std::to_string(id)));
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(p.Find(All({OfClass("QCheckBox"), WithId(id), Flagged('c')}))); }))
            << "check box " << id << " is not checked";
    }
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<Item> frames;
        for (int n = 1; n <= kSheets; ++n)
            if (Item f = Frame(p, n); f && !IsIcon(f))
                frames.push_back(f);
        if (frames.size() != kSheets)
            return false;
        for (size_t a = 0; a < frames.size(); ++a)
            for (size_t b = a + 1; b < frames.size(); ++b)
                if (Overlap(frames[a], frames[b]))
                    return false;
        return true;
    })) << "the three sheets are not tiled";
}

}  // namespace realinput
