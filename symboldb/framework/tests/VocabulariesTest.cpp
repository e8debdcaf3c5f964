// What the vocabulary families give at this level: sizes through the data,
// released whatever happens, and the text and names modifiers.

#include <gtest/gtest.h>

#include "symboldb/framework/Vocabularies.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// A vocabulary that knows code 1 only. It counts items out on GetData and back on ReleaseData, so
// a balance other than zero means a missed or doubled release.
class Pictures : public TDrawableVocabulary {
public:
    bool GetData(std::int32_t cc, int, TListObject*& data) override
    {
        if (cc != 1)
            return false;
        data = &item;
        ++handedOut;
        return true;
    }
    bool ReleaseData(TListObject*) override
    {
        --handedOut;
        return true;
    }
    bool Draw(TCanvas&, const TRect&, std::int32_t, int, const TModifiers&, void*, std::uint8_t) override { return false; }
    bool DrawH(TCanvas&, const TRect&, TListObject*, const TModifiers&, void*, std::uint8_t) override { return false; }
    bool GetItemSize(TListObject*, const TModifiers&, int& w, int& h) override
    {
        ++sized;
        // Throws while the caller still holds the item, the moment at which a release is easily
        // lost.
        if (raise)
            throw std::runtime_error("kapot");
        w = 40;
        h = 20;
        return true;
    }
    TListObject item;
    int handedOut = 0, sized = 0;
    bool raise = false;
};

}  // namespace

TEST(Vocabularies, SizeThroughDataIsAlwaysReleased)
{
    Pictures p;
    int w = 0, h = 0;
    EXPECT_FALSE(p.GetSizeByCC(2, 1, {}, w, h));
    // Without data there is nothing to measure, so GetItemSize may not be called.
    EXPECT_EQ(p.sized, 0);
    EXPECT_TRUE(p.GetSizeByCC(1, 1, {}, w, h));
    EXPECT_EQ(w, 40);
    p.raise = true;
    EXPECT_THROW(p.GetSizeByCC(1, 1, {}, w, h), std::runtime_error);
    // Covers both the normal call and the one that threw: each must have given its item back.
    EXPECT_EQ(p.handedOut, 0);
    EXPECT_EQ(FamilyOf(&p), vfDrawable);
}

TEST(Vocabularies, TextAndNamesModifiers)
{
    const TModifiers m = TextModifiers();
    // All ten bytes are compared, so a stray bit in the tail fails as well.
    const std::array<std::uint8_t, 10> bytes{0x02, 0xFE, 0x28, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m.bits, bytes);
}
