#pragma once
// Bar and space patterns of the published barcode standards, kept apart from
// the encoders. Module patterns ("131112") list element widths in modules,
// bar first; narrow/wide patterns ("NNWWN") list element classes.

#include <array>
#include <string_view>

namespace vesk::glarvin::barcode_tables {

// 2 of 5 (interleaved, industrial, matrix): five elements per digit, two wide.
inline constexpr std::array<std::string_view, 10> kTwoOfFive = {
    "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

// Code 39: the 43 characters in value order (value = index, for the
// modulo-43 check), then the start/stop character '*'. Nine elements each,
// bar first, 'W' wide.
inline constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
inline constexpr std::array<std::string_view, 44> kCode39 = {
    "NNNWWNWNN", "WNNWNNNNW", "NNWWNNNNW", "WNWWNNNNN", "NNNWWNNNW", "WNNWWNNNN", "NNWWWNNNN", "NNNWNNWNW",
    "WNNWNNWNN", "NNWWNNWNN", "WNNNNWNNW", "NNWNNWNNW", "WNWNNWNNN", "NNNNWWNNW", "WNNNWWNNN", "NNWNWWNNN",
    "NNNNNWWNW", "WNNNNWWNN", "NNWNNWWNN", "NNNNWWWNN", "WNNNNNNWW", "NNWNNNNWW", "WNWNNNNWN", "NNNNWNNWW",
    "WNNNWNNWN", "NNWNWNNWN", "NNNNNNWWW", "WNNNNNWWN", "NNWNNNWWN", "NNNNWNWWN", "WWNNNNNNW", "NWWNNNNNW",
    "WWWNNNNNN", "NWNNWNNNW", "WWNNWNNNN", "NWWNWNNNN", "NWNNNNWNW", "WWNNNNWNN", "NWWNNNWNN", "NWNWNWNNN",
    "NWNWNNNWN", "NWNNNWNWN", "NNNWNWNWN", "NWNNWNWNN"};

// Full-ASCII pairs for characters 0..127, used by Code 39 Extended. In Code
// 93 Extended the shift characters '$', '%', '/', '+' stand for the four
// shift symbols of that code instead.
inline constexpr std::array<std::string_view, 128> kFullAscii = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T"};

// Code 93: 43 data characters, then the shift symbols ($) (%) (/) (+),
// written '[', ']', '{', '}'. Six elements in modules, bar first.
inline constexpr std::string_view kCode93Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
inline constexpr std::array<std::string_view, 47> kCode93 = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};

// Code 128: symbol values 0..105 (103..105 are the starts A, B, C), then the
// stop with its termination bar. Six elements in modules, bar first.
inline constexpr std::array<std::string_view, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
inline constexpr int kCode128StartA = 103;
inline constexpr int kCode128Fnc1 = 102;
inline constexpr int kCode128Stop = 106;

// EAN/UPC digits: set A (odd parity, space first), set B (even parity,
// space first) and set C (bar first), widths in modules.
inline constexpr std::array<std::string_view, 10> kEanA = {"3211", "2221", "2122", "1411", "1132",
                                                           "1231", "1114", "1312", "1213", "3112"};
inline constexpr std::array<std::string_view, 10> kEanB = {"1123", "1222", "2212", "1141", "2311",
                                                           "1321", "4111", "2131", "3121", "2113"};
// The first EAN-13 digit chooses which of the next six take set B.
inline constexpr std::array<std::string_view, 10> kEan13Parity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA",
                                                                  "ABAABB", "ABBAAB", "ABBBAA", "ABABAB",
                                                                  "ABABBA", "ABBABA"};
// UPC-E, number system 0, chosen by the check digit ('B' = even parity).
inline constexpr std::array<std::string_view, 10> kUpcE0Parity = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB",
                                                                  "BABBAA", "BAABBA", "BAAABB", "BABABA",
                                                                  "BABAAB", "BAABAB"};
// Add-ons: two digits by their value modulo 4, five by their check digit.
inline constexpr std::array<std::string_view, 4> kSupp2Parity = {"AA", "AB", "BA", "BB"};
inline constexpr std::array<std::string_view, 10> kSupp5Parity = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                                  "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

// POSTNET: five bars a digit, 'F' full height, 'H' half.
inline constexpr std::array<std::string_view, 10> kPostNet = {"FFHHH", "HHHFF", "HHFHF", "HHFFH", "HFHHF",
                                                              "HFHFH", "HFFHH", "FHHHF", "FHHFH", "FHFHH"};

// Codabar: seven elements, bar first, 'W' wide.
inline constexpr std::string_view kCodabarChars = "0123456789-$:/.+ABCD";
inline constexpr std::array<std::string_view, 20> kCodabar = {
    "NNNNNWW", "NNNNWWN", "NNNWNNW", "WWNNNNN", "NNWNNWN", "WNNNNWN", "NWNNNNW", "NWNNWNN", "NWWNNNN", "WNNWNNN",
    "NNNWWNN", "NNWWNNN", "WNNNWNW", "WNWNNNW", "WNWNWNN", "NNWNWNW", "NNWWNWN", "NWNWNNW", "NNNWNWW", "NNNWWWN"};

}  // namespace vesk::glarvin::barcode_tables
