/*
 * Checks the conversion between a tree of registry keys and the REGEDIT4 text form. FormatRegText
 * turns a RegNode tree into text, and ParseRegText turns text into a flat list of sections, each
 * with the full path of its key. A helper rebuilds a tree from that list so that a round trip can
 * be compared as a whole. Other tests fix the exact output, the freedom allowed in hand-written
 * text, and the texts that must be refused.
 */
#include "platform/settings/RegText.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Builds a branch with strings, numbers, binary data and two further string types, including empty
// values, escapes, line breaks and a key without values.
RegNode SampleBranch()
{
    RegNode root{"Hollarin", {}, {}};
    root.values = {
        RegValue::String("", "standaard"),
        RegValue::String("Pad", "C:\\map\\\"aanhalings\"tekens\\"),
        RegValue::String("Leeg", ""),
        RegValue::String("Accent", CString::FromUtf8("één € café")),
        RegValue::String("Regels", "een\r\ntwee\0drie"),
        RegValue::Dword("com", 0x2a),
        RegValue::Dword("Max", 0xffffffffu),
        RegValue::Binary("Blob", std::string("\x00\x01\xfe\xff", 4)),
        RegValue::Binary("Niets", ""),
        RegValue{"Uitgebreid", RegExpandString, "%TEMP%\\x"},
        RegValue{"Lijst", RegMultiString, std::string("a\0b\0\0", 5)},
    };
    // The literal given to Regels above ends at its zero byte, so the data is set again here with
    // its length: 3 + 2 + 4 + 1 + 4 = 14 bytes. Index 4 is the place of Regels in the list, so a
    // value added before it would shift the target.
    root.values[4].data = std::string("een\r\ntwee\0drie", 14);
    RegNode& sub = root.findOrAddSub("Vesk Windows Grafische Interface");
    sub.findOrAddSub("flags").values = {RegValue::String("info", "Y")};
    sub.findOrAddSub("Leeg");
    return root;
}

// Rebuilds the tree below Hollarin from parsed text, or passes on the parser's error.
Result<RegNode> ReadBack(const std::string& text)
{
    auto sections = ParseRegText(text);
    if (!sections)
        return std::move(sections).takeError();
    RegNode root{"Hollarin", {}, {}};
    for (RegSection& s : *sections) {
        EXPECT_GE(s.path.size(), 3u);
        // The first three parts, HKEY_CURRENT_USER, Software and Hollarin, lead to root itself and
        // are dropped. A section ending in Hollarin\X\flags thus walks X and flags, and the
        // branch's own section leaves an empty path and lands on root.
        RegNode& node = root.walkOrCreate({s.path.begin() + 3, s.path.end()});
        for (RegValue& v : s.values)
            node.setValue(std::move(v));
    }
    return root;
}

TEST(RegText, EveryValueKindRoundTrips)
{
    const RegNode branch = SampleBranch();
    const std::string text = FormatRegText(branch, "HKEY_CURRENT_USER\\Software\\Hollarin", true);
    auto back = ReadBack(text);
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(*back, branch);
}

TEST(RegText, WritesTheRegedit4Form)
{
    RegNode root{"X", {}, {}};
    root.values = {RegValue::String("", "d"), RegValue::String("a\"b", "c:\\"), RegValue::Dword("n", 42),
                   RegValue::Binary("b", "\x01\xab"), RegValue::String("r", "1\n2")};
    root.findOrAddSub("Sub");
    // A string with a line break does not fit on one quoted line, so "1\n2" is written as hex(1)
    // with its bytes and a closing zero. Numbers get eight hexadecimal digits: 42 becomes
    // 0000002a.
    EXPECT_EQ(FormatRegText(root, "HKEY_LOCAL_MACHINE\\X", true),
              "REGEDIT4\n\n"
              "[HKEY_LOCAL_MACHINE\\X]\n"
              "@=\"d\"\n"
              "\"a\\\"b\"=\"c:\\\\\"\n"
              "\"n\"=dword:0000002a\n"
              "\"b\"=hex:01,ab\n"
              "\"r\"=hex(1):31,0a,32,00\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\X\\Sub]\n"
              "\n");
}

TEST(RegText, ReadsHandWrittenText)
{
    // Includes a blank line before the header, indents, blanks around the equals sign, a capital
    // DWORD with two digits, and hex data carried over three lines by a backslash at the line end.
    const std::string text =
        "\r\n  REGEDIT4\r\n"
        "; een opmerking\r\n"
        "[HKEY_CURRENT_USER\\Software]\r\n"
        "  \"Pad\" = \"C:\\map\\sub\"  \r\n"
        "\"Getal\"=DWORD:1F\r\n"
        "\"Lang\"=hex:01,02,\\\r\n"
        "   03,04,\\\r\n"
        "   05\r\n"
        "\"Dubbel\"=\"eerst\"\r\n"
        "\"DUBBEL\"=\"later\"\r\n"
        "[HKEY_CURRENT_USER\\Software]\r\n"
        "\"Nog\"=\"x\"\r\n";
    auto sections = ParseRegText(text);
    ASSERT_TRUE(sections.ok()) << sections.error().describe();
    // A heading that appears twice gives two sections; joining them is left to the caller.
    ASSERT_EQ(sections->size(), 2u);
    const auto& v = (*sections)[0].values;
    ASSERT_EQ(v.size(), 4u);
    // A backslash that escapes nothing is kept, as a person would mean it.
    EXPECT_EQ(v[0].text(), "C:\\map\\sub");
    EXPECT_EQ(v[1].number(), 0x1Fu);
    EXPECT_EQ(v[2].data, "\x01\x02\x03\x04\x05");
    // For a repeated name the last value counts but the first spelling stays, so five entries give
    // four values.
    EXPECT_EQ(v[3].name, "Dubbel");
    EXPECT_EQ(v[3].text(), "later");
}

TEST(RegText, RejectsMalformedText)
{
    // Placed before the value cases, so that the line after it is the one at fault and not the
    // header or the heading.
    const char* const head = "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n";
    // First come bad headers and headings, then bad values. The delete forms, [-KEY] and "a"=-,
    // are refused as well, and so is an empty quoted name, since the default value is written as
    // @. Among the near misses are nine digits for a dword, three digits for one hex byte, a
    // continuation with no line after it, and a key name of 256 characters.
    const std::string cases[] = {
        "",
        "REGEDIT5\n",
        "Windows Registry Editor Version 5.00\n",
        "REGEDIT4\n\"a\"=\"b\"\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\A\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\\\A]\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\A\\]\n",
        "REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n",
        std::string(head) + "\"a\"=\"b\n",
        std::string(head) + "\"a=\"b\"\n",
        std::string(head) + "\"a\"=\"b\" c\n",
        std::string(head) + "\"\"=\"b\"\n",
        std::string(head) + "a=b\n",
        std::string(head) + "\"a\"\n",
        std::string(head) + "\"a\"=-\n",
        std::string(head) + "\"a\"=dword:\n",
        std::string(head) + "\"a\"=dword:123456789\n",
        std::string(head) + "\"a\"=dword:12g4\n",
        std::string(head) + "\"a\"=hex:1,,2\n",
        std::string(head) + "\"a\"=hex:123\n",
        std::string(head) + "\"a\"=hex:zz\n",
        std::string(head) + "\"a\"=hex(:01\n",
        std::string(head) + "\"a\"=hex01\n",
        std::string(head) + "\"a\"=hex:01,\\\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n",
    };
    for (const std::string& text : cases) {
        auto r = ParseRegText(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.error().kind, ErrorKind::BadFormat) << text;
    }
}

TEST(RegText, KeyPathsSplitAndCheck)
{
    // One backslash at either end is ignored here, whereas a heading in a text file may not end in
    // one.
    auto parts = SplitKeyPath("\\SOFTWARE\\Tolvanic\\Glarvin\\");
    ASSERT_TRUE(parts.ok());
    EXPECT_EQ(*parts, (std::vector<CString>{"SOFTWARE", "Tolvanic", "Glarvin"}));
    // An empty path is valid and has no parts.
    EXPECT_TRUE(SplitKeyPath("").ok());
    EXPECT_TRUE(SplitKeyPath("")->empty());
    // An empty name in the middle is an error and is not skipped.
    EXPECT_FALSE(SplitKeyPath("a\\\\b").ok());
    EXPECT_FALSE(SplitKeyPath(CString(std::string(256, 'k'))).ok());
    EXPECT_FALSE(SplitKeyPath("a\nb").ok());
}

}  // namespace
}  // namespace vesk
