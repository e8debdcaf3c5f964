// The dialect file: reading every kind of line, writing that reads back the
// same, the look-up rules and the manager's use of two files.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/dialect/DialectDb.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Joins kind number and written line of the entries, so one comparison covers their count, order,
// kinds and fields. Kind 0 is a redirect, 1 a text and 2 a suppression.
std::string dump(const TDialectDb& db)
{
    std::string s;
    for (int i = 0; i < db.Count(); ++i)
        s += std::to_string(static_cast<int>(db.Entry(i).Kind)) + ":" + db.Entry(i).ToLine().str() + "|";
    return s;
}

// Feeds the reader directly from memory, so no file and no Open are involved.
void readText(TDialectDb& db, const std::string& text)
{
    TTextFile f(text);
    ASSERT_TRUE(db.ReadDialectFile(f));
}

}  // namespace

TEST(DialectDbTest, ReadsEveryKindOfLine)
{
    struct Case {
        const char* name;
        const char* line;
        const char* entry;
    };
    // The expected strings are what ToLine writes, not the input. "5\t100\t2" therefore comes back
    // with a tab after the 2, and an empty string means that no entry was made.
    const Case cases[] = {
        {"trailing tab: suppressed", "5\t100\t0\t", "2:5\t100\t0\t|"},
        {"no fourth field: suppressed", "5\t100\t2", "2:5\t100\t2\t|"},
        {"letter: text with its tabs", "5\t100\t0\tde\tkat", "1:5\t100\t0\tde\tkat|"},
        {"minus sign: text", "5\t100\t0\t-1", "1:5\t100\t0\t-1|"},
        {"three numbers: redirect", "5\t100\t0\t7\t200\t1", "0:5\t100\t0\t7\t200\t1|"},
        {"a text that starts with a digit stays a text", "5\t100\t0\t3D-printer", "1:5\t100\t0\t3D-printer|"},
        {"two numbers are a text", "5\t100\t0\t7\t200", "1:5\t100\t0\t7\t200|"},
        {"no numbers up front: skipped", "x\t100\t0\tkat", ""},
        {"blanks around: trimmed", "  5\t100\t0\tkat  ", "1:5\t100\t0\tkat|"},
    };
    for (const auto& c : cases) {
        TDialectDb db;
        readText(db, std::string(c.line) + "\r\n");
        EXPECT_EQ(dump(db), c.entry) << c.name;
    }
}

TEST(DialectDbTest, RoundTripKeepsTheFirstCommentAndEveryEntry)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    // The data covers the three kinds, a second comment that should disappear, a suppression
    // without its final tab and a text that starts with a digit.
    writeFile(dir / "Dialect.dat",
              "; Vlaams\r\n; weg\r\n0\t10\t0\t0\t11\t0\r\n7\t20\t1\tgsm\r\n0\t30\t0\r\n7\t40\t0\t3D-printer\r\n");
    {
        // The inner block ends this object before the file is compared and read again.
        TDialectDb db(dir.stored("Dialect.dat"));
        EXPECT_EQ(db.Header, "; Vlaams");
        ASSERT_EQ(db.Count(), 4);
        // Adding four entries while reading must not count as a change.
        EXPECT_FALSE(db.Modified());
        // Goes through the entry's callback, which is what sets the flag on the file.
        db.Entry(1).SetText("mobieltje");
        EXPECT_TRUE(db.Modified());
        ASSERT_TRUE(db.Open(true));  // reading again clears what changed
        EXPECT_FALSE(db.Modified());
        // Reading again replaced the entries by new ones with the old text "gsm", so the change
        // has to be made a second time.
        db.Entry(1).SetText("mobieltje");
        ASSERT_TRUE(db.Save());
        db.Unlock();
    }
    // Three things differ from the input: the second comment is gone, entry 1 has its new text,
    // and the suppression of 30 has gained the tab after its synonym.
    EXPECT_EQ(readFile(dir / "Dialect.dat"),
              "; Vlaams\r\n0\t10\t0\t0\t11\t0\r\n7\t20\t1\tmobieltje\r\n0\t30\t0\t\r\n7\t40\t0\t3D-printer\r\n");
    TDialectDb again(dir.stored("Dialect.dat"));
    EXPECT_EQ(again.Count(), 4);
    // The written "3D-printer" must not turn into a redirect on the second reading.
    EXPECT_EQ(again.Entry(3).Kind, TDialectKind::Text);
}

TEST(DialectDbTest, FindEntryByDatabaseConceptSynonymAndMode)
{
    TDialectDb db;
    readText(db, "0\t100\t0\talle\r\n"      // 0: text for every database and synonym
                 "7\t100\t2\t0\t101\t0\r\n"  // 1: redirect in database 7, synonym 2
                 "7\t200\t0\r\n"             // 2: suppressed in database 7
                 "0\t300\t1\t9\t301\t3\r\n"  // 3: redirect in every database, synonym 1
                 "7\t100\t0\tzeven\r\n");    // 4: text in database 7, after the general one
    struct Case {
        int database, cc, syn;
        TDialectMode mode;
        int entry;  // -1: none
    };
    // For 7/100/2 the entries 0, 1 and 4 all apply, and the mode decides. Text and Any stop at
    // entry 0, while Concept passes over that text and takes the redirect at 1. A suppression,
    // such as entry 2, answers in both the Concept and the Text mode.
    const Case cases[] = {
        {7, 100, 1, TDialectMode::Text, 0},     // the first in the file wins
        {7, 100, 2, TDialectMode::Concept, 1},
        {7, 100, 2, TDialectMode::Any, 0},
        {8, 100, 2, TDialectMode::Concept, -1},
        {7, 200, 5, TDialectMode::Concept, 2},
        {7, 200, 5, TDialectMode::Text, 2},
        {8, 200, 5, TDialectMode::Any, -1},
        {1, 300, 1, TDialectMode::Concept, 3},
        {1, 300, 2, TDialectMode::Concept, -1},
        {1, 300, 1, TDialectMode::Text, -1},
        {7, 999, 0, TDialectMode::Any, -1},
    };
    for (const auto& c : cases) {
        const TDialectData* e = db.FindEntry(c.database, c.cc, c.syn, c.mode);
        // Addresses are compared, so an equal entry at another place would not do. Entry() does
        // not check its index, hence the test for -1 first.
        const TDialectData* want = c.entry < 0 ? nullptr : &db.Entry(c.entry);
        EXPECT_EQ(e, want) << c.database << "/" << c.cc << "/" << c.syn << "/" << static_cast<int>(c.mode);
    }
    // Entries 0 and 4 apply to these numbers, but a mode outside the enum accepts neither.
    EXPECT_EQ(db.FindEntry(7, 100, 1, static_cast<TDialectMode>(5)), nullptr);
}

TEST(DialectDbTest, ManagerAsksTheFirstFileThenTheSecond)
{
    TDialectDb first, second;
    // Both files know 10 and 20, and 30 is in the second file alone. The cases below depend on
    // which file answers and with what kind.
    readText(first, "0\t10\t0\t0\t11\t0\r\n0\t20\t0\r\n");
    readText(second, "0\t10\t0\tandere tekst\r\n0\t30\t0\t4\t31\t2\r\n0\t20\t0\ttekst\r\n");
    std::int32_t db = 5, cc = 10, syn = 1;
    EXPECT_TRUE(ResolveDialectConcept(&first, &second, db, cc, syn));
    // The targets 0 for database and synonym keep the asked 5 and 1, and just the code changes.
    EXPECT_EQ(std::tie(db, cc, syn), std::make_tuple(5, 11, 1));
    // The calls write into these variables, so they are set again before the next case.
    db = 5, cc = 30, syn = 1;
    EXPECT_TRUE(ResolveDialectConcept(&first, &second, db, cc, syn));
    EXPECT_EQ(std::tie(db, cc, syn), std::make_tuple(4, 31, 2));
    db = 5, cc = 20, syn = 1;
    EXPECT_TRUE(ResolveDialectConcept(&first, &second, db, cc, syn));
    // The synonym is left out because a suppression does not touch it.
    EXPECT_EQ(std::tie(db, cc), std::make_tuple(-1, -1));
    db = 5, cc = 40;
    // The second file may be missing, and without an entry the answer is false.
    EXPECT_FALSE(ResolveDialectConcept(&first, nullptr, db, cc, syn));

    CString text;
    db = 5, cc = 10;
    // The first file does have an entry for 10, but it is a redirect and no answer to a text
    // question, so the second file's text is used.
    EXPECT_TRUE(ResolveDialectText(&first, &second, db, cc, 1, text));
    EXPECT_EQ(text, "andere tekst");
    db = 5, cc = 20;
    // A suppression does answer a text question, so the "tekst" in the second file is not reached.
    EXPECT_TRUE(ResolveDialectText(&first, &second, db, cc, 1, text));
    EXPECT_EQ(std::tie(db, cc), std::make_tuple(-1, -1));  // the first file suppresses it
}
