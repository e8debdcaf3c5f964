/*
 * Checks how a cell's text is joined from and split into its parts, first at the 0xFE separator
 * and then, for a word form's first part, at the bang.
 */
#include <gtest/gtest.h>

#include "editor/views/CellText.h"

using vesk::CString;

TEST(CellText, TheDialogAlwaysWritesTheSeparator)
{
    // A speak cell: empty first part, then the general text.
    EXPECT_EQ((CellText{"", "hallo"}.Join().str()), "\xFEhallo");
    // A synthesizer cell with no general text.
    EXPECT_EQ((CellText{"Goedemorgen", ""}.Join().str()), "Goedemorgen\xFE");
}

TEST(CellText, SplitsAtTheFirstSeparator)
{
    struct Case {
        const char* text;
        const char* first;
        const char* general;
    };
    // The first literal is broken after each \xFE because a hex escape swallows every hex digit
    // that follows, and b and c are hex digits.
    const Case cases[] = {
        {"a\xFE" "b\xFE" "c", "a", "b\xFE" "c"},
        {"\xFE", "", ""},
        {"abc\xFE", "abc", ""},
        {"\xFExyz", "", "xyz"},
        {"geen scheiding", "", ""},  // no separator: no parts at all
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CellText t = CellText::Split(CString(c.text));
        EXPECT_EQ(t.firstPart.str(), c.first);
        EXPECT_EQ(t.general.str(), c.general);
    }
}

TEST(WordFormText, SplitsTheTypePrefixAtTheFirstBang)
{
    struct Case {
        const char* first;
        const char* prefix;
        const char* word;
    };
    const Case cases[] = {
        {"Z!fiets", "Z!", "fiets"},
        {"a!b!c", "a!", "b!c"},
        {"fiets", "", "fiets"},
        {"!", "!", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const WordFormText w = WordFormText::Split(CString(c.first));
        EXPECT_EQ(w.typePrefix.str(), c.prefix);
        EXPECT_EQ(w.word.str(), c.word);
        // The prefix keeps its bang, so joining gives back every input here, also "fiets", which
        // has none. CellText differs: text without a separator splits into two empty parts and
        // cannot be rebuilt.
        EXPECT_EQ(w.Join().str(), c.first);
    }
}
