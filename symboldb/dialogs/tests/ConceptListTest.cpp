// Concept-name lists and the searches over the concept list.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "platform/components/Beep.h"
#include "platform/components/ListBox.h"
#include "symboldb/dialogs/CatView.h"
#include "symboldb/dialogs/ConceptNameList.h"
#include "symboldb/dialogs/ConceptSearch.h"
#include "DialogFixture.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// The comparable content of one list entry. The defaulted equality lets whole vectors be compared
// in one EXPECT_EQ.
struct Line {
    std::string text;
    std::int32_t cc, syn, nameIndex;
    friend bool operator==(const Line&, const Line&) = default;
};

std::vector<Line> lines(const TConceptNameList& list)
{
    std::vector<Line> out;
    for (const TConceptName& n : list)
        out.push_back({n.Text.str(), n.Rec->Cc, n.Rec->Syn, n.Rec->NameIndex});
    // The builder's own order is not under test, so entries are sorted by text. Expected lists
    // must be written in that order, with no text twice, since std::sort may swap equal ones.
    std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.text < b.text; });
    return out;
}

class ConceptListTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Opened once for each test; the pictures serve as the representation and the Dutch
        // database supplies the names.
        pictures = manager->OpenDatabase(samples::kSamplePictureDatabaseId, omRead);
        dutch = manager->OpenDatabase(0x13, omRead);
        ASSERT_TRUE(pictures && dutch);
    }
    TNameListSources sources(bool codes = false, TVocabulary* filter = nullptr)
    {
        return {manager.get(), pictures, codes, filter, dutch};
    }
    // Searches only the categories that hold "kat", so it finds "1", "2" and "3" and gives null
    // for other keys.
    TCategory* category(const char* keyText)
    {
        for (TCategory* c : manager->CategoryDB()->FindCategoriesOfCC(ccKat))
            if (c->GetKeyText() == keyText)
                return c;
        return nullptr;
    }
    TDatabase* pictures = nullptr;
    TDatabase* dutch = nullptr;
};

TEST_F(ConceptListTest, NamesPerSynonymOrWithCodes)
{
    TCategory* animals = category("2");
    ASSERT_NE(animals, nullptr);
    // Each synonym's name once, carrying its synonym as name index.
    EXPECT_EQ(lines(BuildConceptNameList(animals, false, sources())),
              (std::vector<Line>{{"hond", ccHond, 1, 1}, {"kat", ccKat, 1, 1}, {"waf", ccHond, 2, 2}}));
    // With codes one line per concept, all its names joined.
    EXPECT_EQ(lines(BuildConceptNameList(animals, false, sources(true))),
              (std::vector<Line>{{"hond | waf - 3", ccHond, 1, 1}, {"kat - 4", ccKat, 1, 1}}));
    // The root with its subcategories holds every concept once per name.
    EXPECT_EQ(BuildConceptNameList(&manager->CategoryDB()->Root(), true, sources()).size(), 8u);
    // No category gives an empty list, not an error.
    EXPECT_TRUE(BuildConceptNameList(nullptr, true, sources()).empty());
}

TEST_F(ConceptListTest, FilterLeavesOutCodesWithoutSynonyms)
{
    // The English names hold every code; a names database without them filters all out.
    TDatabase* english = manager->OpenDatabase(9, omRead);
    // Category 1 holds appel, peer and kat, each with one name, and the English filter knows all
    // three codes.
    EXPECT_EQ(BuildConceptNameList(category("1"), false, sources(false, dynamic_cast<TVocabulary*>(english))).size(),
              3u);
    auto* names = dynamic_cast<TNamesDB*>(english);
    ASSERT_NE(names, nullptr);
    for (std::int32_t cc : {ccAppel, ccPeer, ccKat})
        names->DeleteName(cc, -1);
    // The Dutch names are still there, so the empty list comes from the filter alone.
    EXPECT_TRUE(BuildConceptNameList(category("1"), false, sources(false, names)).empty());
}

// The box stores bare pointers and recs owns the records. Each is allocated on its own, so its
// address stays valid when the vector grows.
struct ListFixture {
    TListBox box;
    std::vector<std::unique_ptr<TCcRec>> recs;
    ListFixture(std::initializer_list<const char*> items)
    {
        box.Sorted = true;
        std::int32_t cc = 1;
        for (const char* s : items) {
            recs.push_back(std::make_unique<TCcRec>(cc++, 1, 1));
            box.AddObject(s, recs.back().get());
        }
    }
};

TEST(IncrementalFindTest, FirstEqualElseNextElseLast)
{
    struct Case {
        std::vector<const char*> items;
        const char* typed;
        int index;
        const char* selected;
    };
    // "Apple" gives index 0 because equality ignores case and the first equal item wins. "ap"
    // equals nothing and takes the next item in order, "zebra" lies past the end and takes the
    // last, and an empty text takes the first.
    const Case cases[] = {
        {{"apple", "Apple", "banana"}, "ap", 0, "apple"},
        {{"apple", "Apple", "banana"}, "Apple", 0, "apple"},
        {{"apple", "Apple", "banana"}, "b", 2, "banana"},
        {{"apple", "Apple", "banana"}, "zebra", 2, "banana"},
        {{"apple", "Apple", "banana"}, "", 0, "apple"},
    };
    for (const Case& c : cases) {
        TListBox box;
        box.Sorted = true;
        std::vector<std::unique_ptr<TCcRec>> recs;
        for (size_t i = 0; i < c.items.size(); ++i) {
            recs.push_back(std::make_unique<TCcRec>(static_cast<std::int32_t>(i + 10), 1, 1));
            box.AddObject(c.items[i], recs.back().get());
        }
        std::int32_t cc = -1;
        EXPECT_EQ(IncrementalFind(box, c.typed, cc), c.index) << c.typed;
        EXPECT_EQ(box.Items(box.ItemIndex()).str(), c.selected) << c.typed;
        EXPECT_NE(cc, 0);
    }
    TListBox empty;
    std::int32_t cc = 5;
    // An empty list has nothing to select: the index is -1 and the code is reset from 5 to 0.
    EXPECT_EQ(IncrementalFind(empty, "a", cc), -1);
    EXPECT_EQ(cc, 0);
    ListFixture three({"a", "b", "c"});
    // An index past the end is brought back to the last item, here from 7 to 2.
    SelectListIndex(three.box, 7);
    EXPECT_EQ(three.box.ItemIndex(), 2);
}

TEST(SearchDataTest, WholeWordsAndCase)
{
    struct Case {
        const char* text;
        bool whole;
        bool hit;
    };
    // A hyphen ends a word, so "cat-like" matches. In "tomcat and cat" the first occurrence is
    // part of a word, and matching must go on to the second.
    const Case cases[] = {{"the cat", true, true},  {"cat-like", true, true}, {"catalog", true, false},
                          {"tomcat", true, false},   {"tomcat and cat", true, true}, {"catalog", false, true},
                          {"dog", false, false}};
    TSearchData s;
    s.SetText("cat");
    for (const Case& c : cases) {
        s.WholeWord = c.whole;
        EXPECT_EQ(s.MatchText(c.text), c.hit) << c.text;
    }
    s.SetText("Cat");
    // While case does not matter, the search text is given in lower case; the text as typed is
    // kept and comes back below.
    EXPECT_EQ(s.GetSearchText().str(), "cat");
    s.NamePos = 3;
    s.SetCaseSensitive(false);  // unchanged: the search goes on
    EXPECT_EQ(s.NamePos, 3);
    s.SetCaseSensitive(true);
    // A real change of the option makes the old position meaningless, so the search starts over.
    EXPECT_EQ(s.NamePos, -1);
    EXPECT_EQ(s.GetSearchText().str(), "Cat");
}

// Joins a list and a category view the way FindNext needs them: moving the view to a category must
// refill the list, in which the name is then looked up.
class FindNextTest : public ConceptListTest {
protected:
    void SetUp() override
    {
        ConceptListTest::SetUp();
        list.Sorted = true;
        // The tree is loaded before the handler is attached, so loading it cannot refill the list.
        view.SetCategoryDB(manager->CategoryDB());
        // The view's change refills the list with the category's concepts, as the dialog does.
        view.OnCategoryChange = [this](TCatView&, TCategory* c) {
            list.BeginUpdate();
            list.Clear();
            // Replaces the names the old items point into, which is why the list is cleared first.
            // The new names must live as long as the items.
            names = BuildConceptNameList(c, false, sources());
            for (TConceptName& n : names)
                list.AddObject(n.Text, n.Rec.get());
            list.EndUpdate();
        };
        // The sink is shared by the process and this one captures the fixture. TearDown puts the
        // previous one back, or a later beep would reach a destroyed object.
        previous = SetBeepSink([this](TBeep) { ++beeps; });
    }
    void TearDown() override
    {
        SetBeepSink(previous);
        ConceptListTest::TearDown();
    }
    // Gives the place as category key and selected name, such as "2:kat", with "-" when nothing is
    // selected.
    std::string where()
    {
        return view.SelectedCategory()->GetKeyText().str() + ":" +
               (list.ItemIndex() >= 0 ? list.Items(list.ItemIndex()).str() : "-");
    }

    TListBox list;
    TCatView view;
    TConceptNameList names;
    int beeps = 0;
    std::function<void(TBeep)> previous;
};

TEST_F(FindNextTest, EveryCategoryOfAConceptBeforeTheNextName)
{
    // Carries the position from call to call, so the same object has to serve the whole round.
    TSearchData s;
    s.SetText("kat");
    std::int32_t cc = 0;
    std::vector<std::string> seen;
    // Four hits make a full round; the fifth shows that it starts over.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(FindNext(s, list, view, sources(), true, cc));
        seen.push_back(where());
    }
    // "kat" lies in three categories, then "katapult" comes, then the round starts over.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:kat", "2:kat", "3:kat", "3:katapult", "1:kat"}));
    EXPECT_EQ(beeps, 0);
    // Backwards from the first goes round to the end.
    ASSERT_TRUE(FindNext(s, list, view, sources(), false, cc));
    EXPECT_EQ(where(), "3:katapult");
}

TEST_F(FindNextTest, NoMatchBeepsAndChangesNothing)
{
    // Starts from a chosen category, so a search that moved the view would be noticed.
    view.SelectCategoryByKey(manager->CategoryDB()->Root().GetSubCategory(1)->GetKey());
    const std::string before = where();
    TSearchData s;
    s.SetText("olifant");
    std::int32_t cc = 0;
    EXPECT_FALSE(FindNext(s, list, view, sources(), true, cc));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(where(), before);
    // A failed search keeps no place to go on from.
    EXPECT_EQ(s.Category, nullptr);
}

TEST_F(FindNextTest, AConceptNeverShownEndsTheSearch)
{
    // The concept is looked for by code, but its category lists nothing of it:
    // the search must end instead of going round for ever.
    view.OnCategoryChange = [this](TCatView&, TCategory*) {
        list.Clear();
    };
    TSearchData s;
    s.SetText("kat");
    std::int32_t cc = 0;
    EXPECT_FALSE(FindNext(s, list, view, sources(), true, cc));
    EXPECT_EQ(beeps, 1);
}

TEST_F(FindNextTest, CategoryViewKeysAndEmptyTree)
{
    int events = 0;
    view.OnCategoryChange = [&events](TCatView&, TCategory*) { ++events; };
    EXPECT_FALSE(view.SelectCategoryByKey(CString()));  // the root never matches
    const CString animals = manager->CategoryDB()->Root().GetSubCategory(1)->GetKey();
    EXPECT_TRUE(view.SelectCategoryByKey(animals));
    // A key that only begins with an existing one must not match.
    EXPECT_FALSE(view.SelectCategoryByKey(animals + "0123456789"));
    // Of the three attempts only the successful one raised an event.
    EXPECT_EQ(events, 1);
    // Holds are counted: two on and one off still leave one, so the selection below raises no
    // event.
    view.SetChanging(true);
    view.SetChanging(true);
    view.SetChanging(false);
    view.Select(view.AbsoluteItem(1));
    EXPECT_EQ(events, 1);  // still held once
    // Releasing the last hold does not deliver the change made meanwhile; the count goes to 2 only
    // with the next selection.
    view.SetChanging(false);
    view.Select(view.AbsoluteItem(2));
    EXPECT_EQ(events, 2);
    // A right click selects the node under the pointer.
    auto* tree = static_cast<QTreeWidget*>(view.Widget());
    // The tree needs a size and must be shown, so that its items have a place that can be clicked.
    tree->resize(200, 200);
    tree->show();
    TTreeNode* third = view.AbsoluteItem(3);
    const QRect r = tree->visualItemRect(reinterpret_cast<QTreeWidgetItem*>(third));
    // Item rectangles are relative to the viewport, so the click goes there and not to the tree
    // widget.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, r.center());
    EXPECT_EQ(view.Selected(), third);
    EXPECT_EQ(events, 3);
    view.SetCategoryDB(nullptr);
    // Without a database the tree holds a single placeholder node, and switching to it raises no
    // event.
    EXPECT_EQ(view.AbsoluteCount(), 1);
    EXPECT_EQ(TTreeView::Text(view.AbsoluteItem(0)).str(), "Empty");
    EXPECT_EQ(events, 3);
}

}  // namespace
