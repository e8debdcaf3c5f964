// Naming concepts across databases and languages, dialect substitution, and
// private categories and concepts.

#include <gtest/gtest.h>

#include <map>

#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/RegKey.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/Vocabularies.h"
#include "symboldb/framework/Utils.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Names kept in a text file of lines "code TAB synonym TAB name".
class TTestNames : public TNamesVocabulary {
public:
    // Installs the handlers that read and write the text form. Reading cuts fields from the front
    // of the line, so the two splits must stay in this order: from "13 TAB 1 TAB dertien" the
    // first takes 13, the second takes 1, and what is left is the name. The write handler stores
    // nothing and only reports success.
    TTestNames()
    {
        SetTextHandlers(
            [this](TTextFile& f) {
                CString line;
                while (f.ReadLn(line)) {
                    CString rest = line;
                    int cc = 0, syn = 0;
                    TryStrToInt(SplitAtChar('\t', rest), cc);
                    TryStrToInt(SplitAtChar('\t', rest), syn);
                    names[cc][syn] = rest;
                }
                return true;
            },
            [](TTextFile&) { return true; });
    }
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return true; }
    // Counts the synonyms of a code, 0 for an unknown one. The code is looked up first because
    // names[cc] would add an empty entry for it, which GetCCList would then list.
    std::int32_t HasCC(std::int32_t cc) override { return names.count(cc) ? static_cast<std::int32_t>(names[cc].size()) : 0; }
    void GetCCList(TIntegerList& list) override
    {
        for (const auto& [cc, _] : names)
            list.Add(cc);
    }
    // Leaves name untouched when it returns false. The synonym is tested before it is indexed,
    // since indexing a missing one would create an empty name.
    bool GetName(std::int32_t cc, int syn, CString& name) override
    {
        auto it = names.find(cc);
        if (it == names.end() || !it->second.count(syn))
            return false;
        name = it->second[syn];
        return true;
    }
    bool StoreName(std::int32_t cc, int syn, const CString& name) override
    {
        names[cc][syn] = name;
        return true;
    }
    // Copies the source's names over this map: a name with the same code and synonym is replaced,
    // the others stay. It refuses, changing nothing, when this database's MergeAllowed is off or
    // the source is of another class.
    bool Merge(TDatabase& source) override
    {
        auto* other = dynamic_cast<TTestNames*>(&source);
        if (!MergeAllowed || !other)
            return false;
        for (const auto& [cc, syns] : other->names)
            for (const auto& [syn, name] : syns)
                names[cc][syn] = name;
        return true;
    }
    std::map<std::int32_t, std::map<int, CString>> names;
};

// Texts kept in lines "code TAB comma-separated names".
class TTestTexts : public TTextVocabulary {
public:
    // Splits at the first tab only, so the whole list of names stays one string: "10 TAB hond,
    // reu" becomes texts[10] = "hond, reu".
    TTestTexts()
    {
        SetTextHandlers(
            [this](TTextFile& f) {
                CString line;
                while (f.ReadLn(line)) {
                    CString rest = line;
                    int cc = 0;
                    TryStrToInt(SplitAtChar('\t', rest), cc);
                    texts[cc] = rest;
                }
                return true;
            },
            [](TTextFile&) { return true; });
    }
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return true; }
    std::int32_t HasCC(std::int32_t cc) override
    {
        auto it = texts.find(cc);
        if (it == texts.end())
            return 0;
        // One name more than there are commas: "hond, reu" gives 2 and "a, b, a" gives 3, as
        // repeated names count again. An empty text still counts as one.
        return static_cast<std::int32_t>(std::count(it->second.str().begin(), it->second.str().end(), ',') + 1);
    }
    bool GetText(std::int32_t cc, CString& text) override
    {
        auto it = texts.find(cc);
        if (it == texts.end())
            return false;
        text = it->second;
        return true;
    }
    bool StoreText(std::int32_t cc, const CString& text) override
    {
        texts[cc] = text;
        return true;
    }
    std::map<std::int32_t, CString> texts;
};

// Builds the class record that lets the manager create a T from an ini section. The factory
// constructs the object first and then has it read its own settings, and hands ownership to the
// caller.
template <class T>
TDatabaseClass testClass(int family)
{
    TDatabaseClass c;
    c.createFromIni = [](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
        auto db = std::make_unique<T>();
        db->CreateFromIni(&ini, section, nullptr);
        return db;
    };
    c.family = family;
    return c;
}

// Dialect source backed by a list. An entry matches on database id, code and mode; the unnamed
// third argument plays no part. The first match in list order wins, and entry is left alone when
// there is none.
class FakeDialects : public IDialectSource {
public:
    bool Find(std::int32_t id, std::int32_t cc, std::int32_t, int mode, TDialectEntry& entry) override
    {
        for (const auto& [key, e] : entries)
            if (std::get<0>(key) == id && std::get<1>(key) == cc && std::get<2>(key) == mode) {
                entry = e;
                return true;
            }
        return false;
    }
    std::vector<std::pair<std::tuple<std::int32_t, std::int32_t, int>, TDialectEntry>> entries;
};

// Turns local calendar time into a time_t. std::tm counts years from 1900 and months from 0, so
// December 1999 is stored as 99 and 11. The -1 leaves it to mktime to work out whether daylight
// saving applies.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class NamingTest : public ::testing::Test {
protected:
    // Builds a fresh installation for each test: registry, classes, data files, ini and then the
    // manager. The classes come before the manager because the ini sections refer to them by name.
    void SetUp() override
    {
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                        ->SetString("BasePath", dir.stored("") + "/").ok());
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        RegisterDatabaseClass("TTestNames", testClass<TTestNames>(vfNames));
        RegisterDatabaseClass("TTestTexts", testClass<TTestTexts>(vfText));
        // Each concept code occurs in just one of these files, so the text that a lookup returns
        // also tells which database answered.
        writeFile(dir / "names.txt", "13\t1\tdertien\r\n");
        writeFile(dir / "english.txt", "12\t1\ttwelve\r\n16\t1\tsixteen\r\n");
        writeFile(dir / "dutch.txt", "10\thond, reu\r\n15\tkat\r\n17\ta, b, a\r\n");
        writeFile(dir / "flemish.txt", "11\t1\tvlaams\r\n");
        writeFile(dir / "cats.dat", "");
        writeFile(dir / "cats.cat", "0=W\r\n1=Eten\r\n");
        // The ids of the language databases are Windows language ids, whose low ten bits give the
        // primary language. 1043 and 2067 both leave 19 there, which makes Flemish a relative of
        // Dutch, while 9 is English.
        writeFile(dir / "Glarvin.ini",
                  "[Databases]\r\nCount=5\r\nDB0=Names\r\nDB1=English\r\nDB2=Dutch\r\nDB3=Flemish\r\nDB4=Cats\r\n"
                  "[Names]\r\nClass=TTestNames\r\nID=1998102801\r\nDBFileName=names.txt\r\n"
                  "[English]\r\nClass=TTestNames\r\nID=9\r\nDBFileName=english.txt\r\n"
                  "[Dutch]\r\nClass=TTestTexts\r\nID=1043\r\nDBFileName=dutch.txt\r\n"
                  "[Flemish]\r\nClass=TTestNames\r\nID=2067\r\nDBFileName=flemish.txt\r\n"
                  "[Cats]\r\nClass=TCategoryDB\r\nID=1998121101\r\nDBFileName=cats.dat\r\n");
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        manager = std::make_unique<TDBManager>(*ini);
        manager->Initialize("", 0, true);
        dutch = manager->OpenDatabase(1043, omRead);
        ASSERT_NE(dutch, nullptr);
    }
    // The manager was built from *ini, so it goes first, while ini and the folder still exist.
    // Clearing the classes and the registry tree keeps this test's setup out of the next one.
    void TearDown() override
    {
        manager.reset();
        ClearDatabaseClasses();
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }

    // Looks a name up as seen from the Dutch database, with the manager searching the other
    // sources where needed.
    CString text(std::int32_t cc, std::int32_t syn)
    {
        CString t;
        manager->ConceptText(dutch, nullptr, cc, syn, t);
        return t;
    }

    // Members are destroyed in reverse order, so the folder outlives the ini and the manager that
    // use its files.
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;
    TDatabase* dutch = nullptr;
    ScriptedMessageBoxes boxes;
};

}  // namespace

// A code found nowhere comes back as a visible placeholder made of code and synonym, such as
// "?14:1?". Code 13 with synonym 2 gives an empty text instead, because the concept-names database
// does know that code.
TEST_F(NamingTest, ConceptTextSearchesTheSourcesInOrder)
{
    const struct {
        std::int32_t cc, syn;
        const char* text;
    } cases[] = {
        {10, 2, "reu"},        // the database itself, a name of its list
        {10, 5, "hond"},       // a synonym past the count is the first
        {11, 1, "vlaams"},     // another language of the same primary language
        {12, 1, "twelve"},     // the fallback language
        {13, 1, "dertien"},    // the concept-names database, for synonym 1 only
        {13, 2, ""},
        {14, 1, "?14:1?"},     // nothing anywhere
        {90001, 1, "?90001:1?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.cc, c.syn), c.text) << c.cc << ":" << c.syn;
}

TEST_F(NamingTest, DialectsReplaceOrSuppress)
{
    auto dialects = std::make_unique<FakeDialects>();
    TDialectEntry suppress;
    suppress.kind = 2;
    // Code 10 is suppressed under both modes because the lookups differ: the text lookups below
    // show the effect of the mode 1 entries, TranslateDialect that of the mode 0 entries. Code 15
    // has a different entry for each mode, which keeps the two apart.
    dialects->entries.push_back({{1043, 10, 1}, suppress});
    dialects->entries.push_back({{1043, 10, 0}, suppress});
    TDialectEntry poes;
    poes.kind = 1;
    poes.text = "poes";
    dialects->entries.push_back({{1043, 15, 1}, poes});
    TDialectEntry elsewhere;
    elsewhere.kind = 1;
    elsewhere.id = 9;
    elsewhere.cc = 16;
    dialects->entries.push_back({{1043, 15, 0}, elsewhere});
    // The manager takes ownership here, so the entries must all be in place before this call.
    manager->SetDialects(std::move(dialects), nullptr);

    EXPECT_EQ(text(15, 1), "poes");
    EXPECT_EQ(text(10, 1), "?10:1?");  // suppressed in the only source that had it
    std::int32_t id = 1043, cc = 10, syn = 1;
    // The arguments are changed in place. A suppressed concept comes back with id and code -1; a
    // redirected one gets the target's id and code, here 1043:15 to 9:16.
    manager->TranslateDialect(id, cc, syn);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(cc, -1);
    id = 1043, cc = 15, syn = 1;
    manager->TranslateDialect(id, cc, syn);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(cc, 16);
    EXPECT_EQ(syn, 1);
    EXPECT_EQ(manager->SynonymCount(1043, 15), 1);  // counted where the dialect sends it
    // Switching dialects off brings the original name back although the entries are still there.
    manager->DialectsEnabled = false;
    EXPECT_EQ(text(10, 1), "hond");
}

TEST_F(NamingTest, SynonymCountsAndJoinedTexts)
{
    EXPECT_EQ(manager->SynonymCount(1043, 10), 2);
    // The fallback database is counted as it stands (opened without reading), so only once it was read.
    EXPECT_EQ(manager->SynonymCount(1043, 12), 0);
    // This lookup makes the manager read the English database, which is why the same count is 0
    // before it and 1 after it. The three lines can't change places.
    EXPECT_EQ(text(12, 1), "twelve");
    EXPECT_EQ(manager->SynonymCount(1043, 12), 1);
    EXPECT_EQ(manager->SynonymCount(1043, 99), 0);
    EXPECT_EQ(manager->SynonymCount(5555, 10), 0);
    CString joined;
    // The list is "a, b, a": names are trimmed, the repeated one is dropped and the rest are
    // joined with a bar.
    EXPECT_TRUE(manager->ConceptTexts(dutch, 17, joined));
    EXPECT_EQ(joined, "a | b");

    // Synonyms count from 1, and 0 returns the whole list. A position past the end gives an empty
    // name here, unlike ConceptText, which falls back to the first. With a leading comma the comma
    // itself is the first name and position 2 is empty.
    const struct {
        const char* list;
        int syn;
        const char* name;
    } lists[] = {{"a, b", 3, ""}, {",x", 1, ","}, {",x", 2, ""}, {" a , b ", 2, "b"}, {"a,b", 0, "a,b"}};
    for (const auto& l : lists)
        EXPECT_EQ(NameFromList(l.list, l.syn), l.name) << l.list << " " << l.syn;
}

TEST_F(NamingTest, PrivateCodesFollowTheClock)
{
    // One hour before the start of 2000, the moment from which private codes are counted in
    // seconds. A clock set earlier than that can't give a code: NewPrivateCode throws, while
    // AddPrivateConcept shows a message and returns 0.
    FakeClock fake(localTime(1999, 12, 31, 23, 0, 0));
    ScopedClock scoped(fake);
    EXPECT_THROW(manager->NewPrivateCode(), std::exception);
    TTestNames privateNames;
    TCategoryDB privateCats;
    EXPECT_EQ(manager->AddPrivateConcept(privateNames, privateCats, "\x01", "nieuw"), 0);
    EXPECT_EQ(boxes.lastText(), "Your computer clock does not run correctly.");

    fake.setWallTime(localTime(2001, 1, 1, 0, 0, 0));
    // Asking for a code reserves nothing: the concept stored below gets this same code. Only once
    // it is stored does the next request move on, from 31622400 to 31622401.
    const std::int32_t first = manager->NewPrivateCode();
    EXPECT_EQ(first, 366 * 86400);  // 2000 was a leap year
    // Stored in the names database, the same second gives the next code.
    privateNames.MergeAllowed = true;
    const std::int32_t stored = manager->AddPrivateConcept(privateNames, privateCats, "\x01", "nieuw");
    EXPECT_EQ(stored, first);
    EXPECT_EQ(manager->NewPrivateCode(), first + 1);
    // The concept must turn up in the manager's own category tree and not just in privateCats.
    EXPECT_TRUE(manager->CategoryDB()->FindCategory("\x01")->HasCC(stored, false));
    CString t;
    manager->ConceptText(dutch, nullptr, stored, 1, t);
    EXPECT_EQ(t, "nieuw");

    // A refused category is reported by a message box and code 0, not by an exception.
    EXPECT_EQ(manager->AddPrivateConcept(privateNames, privateCats, "", "hoofd"), 0);
    EXPECT_EQ(boxes.lastText(), "Kan geen concepten in hoofdcategorie maken");
}

TEST_F(NamingTest, PrivateCategoriesGoUnderAParentWithRoom)
{
    TCategoryDB privateCats;
    CString newKey;
    // The new key is the parent's key plus one character. The first child under "\x01" gets
    // character 1, so the key has two characters.
    manager->AddPrivateCategory(privateCats, "\x01", "Fruit", false, newKey);
    EXPECT_EQ(newKey, CString("\x01\x01", 2));
    ASSERT_NE(manager->CategoryDB()->FindCategory(newKey), nullptr);  // merged into the shared tree

    // newKey still holds the key made above, so finding it empty afterwards shows that a failure
    // clears it.
    manager->AddPrivateCategory(privateCats, "\x07", "Nergens", false, newKey);
    EXPECT_TRUE(newKey.IsEmpty());
    EXPECT_EQ(boxes.lastText(), "Fout bij het maken van subcategorie");

    // A parent at the tenth level has no room for an eleventh key character.
    CString deep = "\x01";
    // Adds one category per level, parent before child. The key ends up as one \x01 followed by
    // nine \x05, ten characters in all.
    for (int level = 2; level <= 10; ++level) {
        deep += '\x05';
        ASSERT_NE(privateCats.AddCategory(deep, "diep", false), nullptr);
    }
    manager->AddPrivateCategory(privateCats, deep, "te diep", false, newKey);
    EXPECT_TRUE(newKey.IsEmpty());
    EXPECT_EQ(boxes.lastText(), "Fout bij het maken van subcategorie");
}
