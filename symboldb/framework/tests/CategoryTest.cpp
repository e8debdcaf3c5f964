// The category tree and its ".cat" file: reading every kind of line, writing
// and reading back, cloning for one vocabulary, and merging.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DatabaseHost.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Parses a ".cat" text from memory. A failed read marks the test as failed but still returns the
// database, so the caller can go on.
std::unique_ptr<TCategoryDB> readCat(const std::string& text)
{
    auto db = std::make_unique<TCategoryDB>();
    TTextFile f(text);
    EXPECT_TRUE(db->ReadCatFile(f));
    return db;
}

std::string writeCat(TCategoryDB& db, bool full)
{
    TTextFile f;
    EXPECT_TRUE(db.WriteCatFile(f, full));
    return f.Content();
}

// Builds the raw key, one character per level with the number as its character code: {1, 2} is the
// key that a file writes as "1.2".
CString key(std::initializer_list<int> chars)
{
    CString k;
    for (int c : chars)
        k += static_cast<char>(c);
    return k;
}

// A manager that knows nothing but a category database. It only borrows the shared pointer, so the
// tree must outlive its use.
class SharedCategories : public IDatabaseManager {
public:
    TDatabase* OpenDatabase(std::int32_t, std::uint8_t) override { return nullptr; }
    void KeepOpen(std::int32_t) override {}
    bool HasRecord(std::int32_t, bool&) const override { return false; }
    bool StrictNames() const override { return false; }
    TDatabase* NamesDatabase() override { return nullptr; }
    TDatabase* CategoryDatabase() override { return shared; }
    TDatabase* shared = nullptr;
};

// Offers only a list of codes, which is what CloneForVocabulary is tested against; it has no data
// to hand out.
class TCodesVocabulary : public TVocabulary {
public:
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return true; }
    void GetCCList(TIntegerList& list) override
    {
        for (int c : codes)
            list.Add(c);
    }
    std::vector<int> codes;
};

class CategoryTest : public ::testing::Test {
protected:
    // The language settings are global to the library. 0x13 is the primary language in the low ten
    // bits of 0x0413.
    void SetUp() override { LibraryLanguages() = {0x0413, 0x13, 0x13}; }
    void TearDown() override
    {
        // The manager is a local of the test body and is gone by now, so the global pointer must
        // not outlive the test.
        SetDatabaseManager(nullptr);
        LibraryLanguages() = {};
    }
};

}  // namespace

TEST_F(CategoryTest, ReadsEveryKindOfLine)
{
    // The order of the lines matters: names and codes belong to the category made current by the
    // last key line, so moving a line changes what the checks below see.
    auto db = readCat(";Pictogrammen\r\n"
                      "!3\r\n"
                      "\t99\r\n"                 // codes before any category: ignored
                      "0=Wortel\r\n"
                      "$13=Wortel\r\n"
                      "$1234=fout\r\n"           // four digits before '=': ignored
                      "$G1=fout\r\n"
                      "\t7\r\n"                  // the root's own code
                      "1.2=Fruit\r\n"            // before its parent's line
                      "$13=Fruit\r\n"
                      "\t12, x,13 ,\r\n"
                      "1=Eten\r\n"
                      "$13=Eten\r\n"
                      "1=Nog eens\r\n"           // a duplicate key line makes the old one current
                      "$09=Food\r\n"
                      "0.5=terug naar de wortel\r\n"
                      "$09=Root\r\n"
                      "300.x=leeg\r\n"           // no key character survives: skipped
                      "$13=niet de wortel\r\n"
                      "zonder is-teken\r\n"
                      "\r\n");
    EXPECT_EQ(db->Version, 3);
    ASSERT_EQ(db->Header.size(), 1u);
    TCategory& root = db->Root();
    // The last $13 line follows the skipped "300.x" key, so it must not land on the root, which
    // was current before it.
    EXPECT_EQ(root.GetDisplayName(), "Wortel");
    CString n;
    EXPECT_TRUE(root.GetName(9, n));
    // The "0.5" line made the root current again, so the $09 line after it gives the root its
    // English name.
    EXPECT_EQ(n, "Root");
    // Only 7 counts; 99 came before there was a current category.
    EXPECT_EQ(root.CCCount(), 1);
    ASSERT_EQ(root.SubCategoryCount(), 1);
    TCategory* food = db->FindCategory(key({1}));
    ASSERT_NE(food, nullptr);
    // The second "1=" line selects the existing category without renaming it, and the $09 line
    // after it still adds "Food".
    EXPECT_EQ(food->GetDisplayName(), "Eten");
    EXPECT_TRUE(food->GetName(9, n));
    EXPECT_EQ(n, "Food");
    TCategory* fruit = db->FindCategory(key({1, 2}));
    ASSERT_NE(fruit, nullptr);
    // From "12, x,13 ," only 12 and 13 remain: the blanks, the x and the empty piece after the
    // last comma are dropped.
    EXPECT_EQ(fruit->CCCount(), 2);
    EXPECT_EQ(fruit->GetKeyText(), "1.2");
    EXPECT_EQ(fruit->GetLevel(), 2);
    // The second argument extends the search to subcategories: 13 belongs to 1.2 and not to the
    // root itself.
    EXPECT_TRUE(root.HasCC(13, true));
    EXPECT_FALSE(root.HasCC(13, false));
    EXPECT_EQ(db->FindCategory(""), &root);
    EXPECT_EQ(db->FindCategory(key({1, 9})), nullptr);
    EXPECT_FALSE(db->Modified());
}

TEST_F(CategoryTest, MissingParentTakesTheSharedNameOrAPlaceholder)
{
    auto placeholder = readCat("0=W\r\n3.4=Appel\r\n");
    // Category 3 has no line of its own, so its name is its key character between two asterisks.
    EXPECT_EQ(placeholder->FindCategory(key({3}))->GetDisplayName(), CString("*") + '\x03' + "*");
    // A key character that would break the line of the written name shows as a blank.
    auto lineBreak = readCat("0=W\r\n10.4=Appel\r\n");
    EXPECT_EQ(lineBreak->FindCategory(key({10}))->GetDisplayName(), "* *");
    // Key 10 is a line feed. Written raw it would split the key line, and the second write would
    // differ from the first.
    EXPECT_EQ(writeCat(*readCat(writeCat(*lineBreak, true)), true), writeCat(*lineBreak, true));
}

TEST_F(CategoryTest, NamesInAnyLanguageAreTrimmedAsKeyLinesAre)
{
    // The own name cleared, one in language 0x26 left, which the written key line then carries as the shown name.
    auto db = readCat("0=W\r\n1=x\r\n$13=\r\n$26= \tsc \r\n");
    // The shown name loses its blanks and tab, as a name on a key line does. Otherwise it would
    // change when the file is read back.
    EXPECT_EQ(db->FindCategory(key({1}))->GetDisplayName(), "sc");
    auto again = readCat(writeCat(*db, true));
    EXPECT_EQ(again->FindCategory(key({1}))->GetDisplayName(), "sc");

    auto shared = readCat("0=W\r\n3=Fruit gedeeld\r\n");
    SharedCategories manager;
    manager.shared = shared.get();
    // The manager is in place before the next text is read, so the missing parent 3 can take the
    // name of the shared tree's category 3.
    SetDatabaseManager(&manager);
    auto named = readCat("0=W\r\n3.4=Appel\r\n");
    EXPECT_EQ(named->FindCategory(key({3}))->GetDisplayName(), "Fruit gedeeld");
}

TEST_F(CategoryTest, WrittenTreeReadsBackTheSame)
{
    auto db = readCat(";kop\r\n!2\r\n0=Wortel\r\n$13=Wortel\r\n$09=Root\r\n\t5\r\n"
                      "2=Dieren\r\n$13=Dieren\r\n\t100, 200\r\n"
                      "1=Eten\r\n$13=Eten\r\n$09=Food\r\n\t1200, 90000\r\n1.7=Fruit\r\n$13=Fruit\r\n");
    const std::string full = writeCat(*db, true);
    // Categories come out in key order, 1 before 2, although 2 was read first. A key line shows
    // the English name when there is one ("1=Food") and otherwise the Dutch one ("1.7=Fruit").
    EXPECT_EQ(full, ";kop\r\n!2\r\n0=Root\r\n$13=Wortel\r\n$09=Root\r\n\t5\r\n"
                    "1=Food\r\n$13=Eten\r\n$09=Food\r\n\t1200, 90000\r\n1.7=Fruit\r\n$13=Fruit\r\n"
                    "2=Dieren\r\n$13=Dieren\r\n\t100, 200\r\n");
    EXPECT_EQ(db->Language, 0x13);  // put back after the write
    auto again = readCat(full);
    EXPECT_EQ(writeCat(*again, true), full);
    // Without full, private codes stay out.
    EXPECT_NE(writeCat(*db, false).find("\t1200\r\n"), std::string::npos);
}

TEST_F(CategoryTest, CodeLinesWrapAfterSeventyCharacters)
{
    TCategoryDB db;
    TCategory* c = db.AddCategory(key({1}), "Veel", false);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 30; ++i)
        c->AddCC(10000 + i);
    const std::string text = writeCat(db, false);
    std::vector<std::string> codeLines;
    size_t pos = 0;
    // A code line starts with a tab right after a line feed. The search resumes at the line's own
    // CR, because the line feed behind it may already introduce the next code line.
    while ((pos = text.find("\n\t", pos)) != std::string::npos) {
        const size_t end = text.find("\r\n", pos + 1);
        codeLines.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    // The tab and the first code take 6 characters and each further code 7. Ten codes give 69,
    // still not over 70, so an eleventh follows and the line ends at 76. Thirty codes thus split
    // into 11, 11 and 8, and the last line has 7 commas.
    ASSERT_EQ(codeLines.size(), 3u);
    EXPECT_EQ(codeLines[0].size(), 76u);
    EXPECT_EQ(codeLines[1].size(), 76u);
    EXPECT_EQ(std::count(codeLines[2].begin(), codeLines[2].end(), ','), 7);
}

TEST_F(CategoryTest, MergedCategoriesAreWrittenOnlyInFull)
{
    TCategoryDB db;
    db.AddCategory(key({1}), "Eigen", false);
    db.AddCategory(key({2}), "Samengevoegd", true);
    // This category is not marked as merged itself, but it lies below one that is and must stay
    // out of the short form together with its parent.
    db.AddCategory(key({2, 1}), "Eronder", false);
    EXPECT_EQ(writeCat(db, false).find("Samengevoegd"), std::string::npos);
    EXPECT_EQ(writeCat(db, false).find("Eronder"), std::string::npos);
    EXPECT_NE(writeCat(db, true).find("2.1=Eronder"), std::string::npos);
}

TEST_F(CategoryTest, KeysNamesAndSubCategories)
{
    TCategoryDB db;
    int changes = 0;
    db.OnChange = [&](TCategoryDB&) { ++changes; };
    for (int k : {1, 2, 4})
        ASSERT_NE(db.AddCategory(key({k}), "c", false), nullptr);
    EXPECT_EQ(changes, 3);
    // A key that is already in use gives null and leaves the existing category alone.
    EXPECT_EQ(db.AddCategory(key({2}), "dubbel", false), nullptr);
    std::uint8_t free = 0;
    EXPECT_TRUE(db.Root().GetFreeKeyChar(free));
    // With 1, 2 and 4 taken, the lowest gap is offered rather than 5.
    EXPECT_EQ(free, 3);
    TCategory* added = db.AddNewSubCategory("", "nieuw");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->KeyChar(), 3);
    EXPECT_TRUE(db.AddCCToCategory(key({3}), 77));
    // Adding a code twice is refused, and so is an unknown category on the next line.
    EXPECT_FALSE(db.AddCCToCategory(key({3}), 77));
    EXPECT_FALSE(db.AddCCToCategory(key({9}), 77));
    EXPECT_EQ(db.FindCategoriesOfCC(77).size(), 1u);
    added->SetKeyChar(4);  // taken by a sibling: unchanged
    EXPECT_EQ(added->KeyChar(), 3);

    // Display names: the database's language, then the defaults, then English, then the first.
    TCategory* c = db.FindCategory(key({1}));
    c->SetName(0x13, "");
    c->SetName(0x07, "Essen");
    // With the 0x13 name emptied, only the 0x07 name is left and serves as the last resort.
    // English then outranks it, until 0x07 becomes the user's default language.
    EXPECT_EQ(c->GetDisplayName(), "Essen");
    c->SetName(9, "Food");
    EXPECT_EQ(c->GetDisplayName(), "Food");
    LibraryLanguages().userDefault = 0x07;
    EXPECT_EQ(c->GetDisplayName(), "Essen");

    // Eleven levels: the key stops growing at ten characters.
    CString deep;
    for (int level = 1; level <= 10; ++level) {
        deep += static_cast<char>(5);
        // The key grows by one character per round, so each parent exists before its child is
        // added.
        ASSERT_NE(db.AddCategory(deep, "diep", false), nullptr) << level;
    }
    EXPECT_EQ(db.AddNewSubCategory(deep, "te diep"), nullptr);
}

TEST_F(CategoryTest, CloneForVocabularyFoldsSmallCategories)
{
    auto db = readCat("0=W\r\n1=Eten\r\n\t1, 2\r\n1.1=Weinig\r\n\t10, 11, 99\r\n1.2=Genoeg\r\n\t20, 21, 22\r\n"
                      "2=Leeg\r\n\t98\r\n");
    TCodesVocabulary vocab;
    vocab.codes = {1, 10, 11, 20, 21, 22};
    // Without a vocabulary, or with a minimum of 0, there is no clone.
    EXPECT_EQ(CloneForVocabulary(db.get(), nullptr, 3), nullptr);
    EXPECT_EQ(CloneForVocabulary(db.get(), &vocab, 0), nullptr);
    // With a minimum of 3, category 1.1 loses 99 and keeps two codes, so it is folded into 1.
    // Category 1.2 has exactly three and stays.
    auto copy = CloneForVocabulary(db.get(), &vocab, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Header.front(), ";Clone!!!");
    // The clone carries no file name, so it is not tied to the source's file.
    EXPECT_TRUE(copy->FileName().IsEmpty());
    TCategory* food = copy->FindCategory(key({1}));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->SubCategoryCount(), 1);  // the leaf with two codes went into its parent
    EXPECT_EQ(food->CCCount(), 3);           // 1, 10 and 11; 2 and 99 are not the vocabulary's
    EXPECT_NE(copy->FindCategory(key({1, 2})), nullptr);
    // Its only code, 98, is not in the vocabulary, so nothing of the category remains.
    EXPECT_EQ(copy->FindCategory(key({2})), nullptr);
    // The source is untouched.
    EXPECT_EQ(db->FindCategory(key({1, 1}))->CCCount(), 3);
}

TEST_F(CategoryTest, MergeAddsWhatIsMissingWithoutMarkingChanges)
{
    ScratchFolder dir;
    writeFile(dir / "eigen.cat", "0=W\r\n1=Eten\r\n$13=Eten\r\n\t5\r\n3=*x*\r\n$13=*x*\r\n$09=Three\r\n\t8\r\n");
    auto db = readCat("0=W\r\n1=Voedsel\r\n$13=Voedsel\r\n\t4\r\n");
    EXPECT_FALSE(db->ImportFile(dir.stored("eigen.cat")));  // merges not allowed
    db->MergeAllowed = true;
    EXPECT_FALSE(db->ImportFile(dir.stored("weg.cat")));
    ASSERT_TRUE(db->ImportFile(dir.stored("eigen.cat")));
    // Merged content comes from another file, so it must not make this database count as changed.
    EXPECT_FALSE(db->Modified());
    TCategory* food = db->FindCategory(key({1}));
    EXPECT_EQ(food->GetDisplayName(), "Voedsel");  // an existing name stays
    // The database's own 4 and the imported 5 are now together in category 1.
    EXPECT_EQ(food->CCCount(), 2);
    TCategory* three = db->FindCategory(key({3}));
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->Merged);
    CString n;
    // A category that was missing arrives with its names in other languages too.
    EXPECT_TRUE(three->GetName(9, n));
}

TEST_F(CategoryTest, SavedThroughItsFileAndReadAgain)
{
    ScratchFolder dir;
    ScriptedMessageBoxes boxes;
    {
        // The inner scope destroys this database before the file is opened again, so the code
        // checked below can only have come from the file.
        auto db = TCategoryDB::CreateFromFileName(dir.stored("nieuw.cat"));
        db->AddCategory(key({1}), "Eten", false);
        db->AddCCToCategory(key({1}), 90001);
        EXPECT_TRUE(db->Save());
    }
    auto db = TCategoryDB::CreateFromFileName(dir.stored("nieuw.cat"));
    ASSERT_TRUE(db->TDatabase::Open(omRead));
    EXPECT_TRUE(db->FindCategory(key({1}))->HasCC(90001, false));  // an unconfigured database writes in full
}
