#pragma once
// The text of a cell function record: a type-specific first part, the
// separator byte, and the general text. Word-form cells keep in their first
// part the word's type prefix (ending in '!') followed by the word.

#include "platform/base/CString.h"

struct CellText {
    vesk::CString firstPart;
    vesk::CString general;

    // Splits at the first separator. A text without one has no parts: both
    // stay empty, as the cell-type dialog reads it.
    static CellText Split(const vesk::CString& text);
    // What the dialog writes: first part, separator, general text, always.
    vesk::CString Join() const;
};

struct WordFormText {
    vesk::CString typePrefix;  // up to and including the first '!'; may be empty
    vesk::CString word;

    static WordFormText Split(const vesk::CString& firstPart);
    vesk::CString Join() const { return typePrefix + word; }
};
