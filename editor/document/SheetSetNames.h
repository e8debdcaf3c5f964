#pragma once
// The names of a sheet set's files and the small name helpers the set
// operations, the sheet checks and the sheet view share.

#include "platform/base/CString.h"

struct SheetSetNames {
    // Sheet index 0..8 gives '1'..'9', 9 and above 'A' + (index - 9): the last
    // character of an old ".ZV?" name.
    static char GetBladNrChar(int index);
    // The decimal sheet number of an old-name character: "1".."9" for digits,
    // "10" for 'A' and on ('K' is "20").
    static vesk::CString BladCharToNr(char c);
    // The path before the first '.' of its file-name part; the whole path when
    // there is none or it is the path's first character.
    static vesk::CString StripExtension(const vesk::CString& name);
    // The text after that '.'; three blanks when there is none.
    static vesk::CString GetExtension(const vesk::CString& name);
    // The part after the last folder separator; the whole string when there is
    // none or it is the first character.
    static vesk::CString StripFolder(const vesk::CString& path);

    // What a file named from outside the editor is, by its extension (the
    // text after the first '.' of its name, of any case): a sheet file of a
    // set (".K01" .. ".K120", old ".ZV1" .. ".ZVL"), a library sheet (".ZVL"),
    // a set's base name (no extension) or something else.
    enum class GivenFile { BaseName, SheetFile, LibrarySheet, Other };
    static GivenFile KindOfGivenFile(const vesk::CString& path);

    // base + ".K01" .. ".K09", ".K10" .. ".K120" (n is 1-based).
    static vesk::CString SheetFile(const vesk::CString& base, int n);
    // base + ".ZV" + GetBladNrChar(index): the old name of sheet index.
    static vesk::CString OldSheetFile(const vesk::CString& base, int index);
    static vesk::CString IdFile(const vesk::CString& base) { return base + ".IDVESK"; }
    static vesk::CString IrFile(const vesk::CString& base) { return base + ".ir"; }
    static vesk::CString SwapFile(const vesk::CString& base) { return base + ".K&&"; }
};
