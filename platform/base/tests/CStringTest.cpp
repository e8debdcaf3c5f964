/*
 * Pins the string class down as one Windows-1252 byte per character, with UTF-8 only at its edges
 * and substring calls that clamp instead of failing.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

using vesk::CString;

TEST(CString, Utf8RoundTripKeepsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const CString s(all);
    // Bytes that Windows-1252 leaves undefined, such as 0x81, have to survive the trip too.
    EXPECT_EQ(CString::FromUtf8(s.ToUtf8()).str(), all);
}

TEST(CString, Utf8EdgesMapDutchAndEuro)
{
    const CString s = CString::FromUtf8("één € ‘x’");
    EXPECT_EQ(s.str(), "\xE9\xE9n \x80 \x91x\x92");
    EXPECT_EQ(s.ToUtf8(), "één € ‘x’");
    // Characters outside the code page and broken sequences become '?'.
    EXPECT_EQ(CString::FromUtf8("a\xE2\x82").str(), "a??");
    EXPECT_EQ(CString::FromUtf8("日").str(), "?");
}

TEST(CString, SubstringsClamp)
{
    const CString s("abcdef");
    EXPECT_EQ(s.Left(10), "abcdef");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Mid(4), "ef");
    EXPECT_EQ(s.Mid(10), "");
    EXPECT_EQ(s.Mid(2, 100), "cdef");
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find("cd"), 2);
    // A start beyond the end finds nothing, though an 'a' exists at 0.
    EXPECT_EQ(s.Find('a', 99), -1);
    EXPECT_EQ(s.GetAt(99), '\0');
}

TEST(CString, CaseFoldsAccentedLetters)
{
    EXPECT_EQ(CString("\xE9\xE8z").Upper(), "\xC9\xC8Z");
    EXPECT_EQ(CString("Ecole\xC9").CompareNoCase("eCOLE\xE9"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
}

TEST(CString, EditingOperations)
{
    CString s("  a.b.c  ");
    s.Trim();
    EXPECT_EQ(s, "a.b.c");
    EXPECT_EQ(s.Replace(".", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Remove('-'), 4);
    s.Insert(1, "X");
    // Without its dashes the text is "abc"; the insert makes "aXbc" and this takes the leading a.
    s.Delete(0);
    EXPECT_EQ(s, "Xbc");
    EXPECT_EQ(CString::Format("%d-%s", 7, "x"), "7-x");
}
