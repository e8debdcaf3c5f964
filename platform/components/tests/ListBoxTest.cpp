// The list box's sorted order, filled one item at a time and many at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components/ListBox.h"

using namespace vesk;

namespace {

struct Tag : TStringObject {
    explicit Tag(int n) : n(n) {}
    int n;
};

std::vector<std::string> texts(const TListBox& box)
{
    std::vector<std::string> t;
    for (int i = 0; i < box.Count(); ++i)
        t.push_back(box.Items(i).str() + "#" + std::to_string(static_cast<Tag*>(box.Objects(i))->n));
    return t;
}

}  // namespace

TEST(ListBox, ManyAtOnceSortLikeOneByOne)
{
    // Mixed case, equals, a prefix, a character above 127 (\xE9 is e-acute, \xC9 its capital).
    const std::vector<std::string> first = {"peer", "Appel", "banaan", "appel", "app", "\xC9" "en", "zon"};
    const std::vector<std::string> second = {"APPEL", "\xE9" "en", "aap", "peer"};
    std::vector<std::unique_ptr<Tag>> tags;
    TListBox oneByOne, atOnce;
    oneByOne.Sorted = atOnce.Sorted = true;
    for (const auto* batch : {&first, &second}) {
        std::vector<TListBox::TNewItem> items;
        for (const std::string& s : *batch) {
            tags.push_back(std::make_unique<Tag>(static_cast<int>(tags.size())));
            oneByOne.AddObject(CString(s), tags.back().get());
            items.push_back({CString(s), tags.back().get()});
        }
        atOnce.AddObjects(std::move(items));
        if (batch == &first) {
            EXPECT_EQ(texts(atOnce), texts(oneByOne));
            // The item chosen before the second batch stays chosen where it moves to.
            oneByOne.SetItemIndex(3);
            atOnce.SetItemIndex(3);
        }
    }
    EXPECT_EQ(texts(atOnce), texts(oneByOne));
    EXPECT_EQ(texts(atOnce).front(), "aap#9");
    EXPECT_EQ(atOnce.ItemIndex(), oneByOne.ItemIndex());
    EXPECT_EQ(atOnce.Items(atOnce.ItemIndex()), "banaan");

    // An unsorted list keeps the order given.
    TListBox plain;
    plain.AddObjects({{"b", tags[0].get()}, {"a", tags[1].get()}});
    EXPECT_EQ(plain.Items(0), "b");
}
