#pragma once
// The word-form library's exported functions. Call order: open, lookups,
// close; AutovvInvoerMain opens and closes by itself. Lookups without an open
// table answer as for a word that is not there.

#include <memory>
#include <vector>

#include "platform/base/CString.h"

// Reads the main file, and the user file when withUser; shows the reader's
// error and returns false on failure. An open table is closed (and saved) first.
bool AutovvOpenDatabase(int withUser);
// Deletes the table, writing the changed files; false when none was open.
bool AutovvCloseDatabase();
// The type field ("W!") and type text (" (Ww)") of a word; both empty when
// the word is not there. Always true.
bool AutovvGetType(const vesk::CString& word, vesk::CString* type, vesk::CString* typeText);
// Appends one text per entry in table order: the key word, with its type
// text when another entry has the same key word. Always true.
bool AutovvVulStringArray(std::vector<vesk::CString>* array);
// Runs the word-entry sheet on the files (new words go to the user file when
// withUser); false when the files cannot be read or the sheet was cancelled.
bool AutovvInvoerMain(int withUser);
// The record string of a word ("#x" gives the character x as type C; a word
// not there gives type O), as a zero-terminated buffer the caller owns.
std::unique_ptr<char[]> AutovvGet(const vesk::CString& word);
// The record string of a word of a type (letter 0: any type). The word is cut
// in place at its first '('; a word not there gives type X.
vesk::CString AutovvGetString(char typeLetter, vesk::CString* word);

// The type text of a type letter, " (Ww)" ... " (Onb)", " (]" for others.
vesk::CString TypeSuffix(char letter);
// The folder the main word-form file is read from (shown to the user).
vesk::CString AutovvDataFolder();
// Where a word-form file ("vvMain.vennikinfo", "vvUser.vennikinfo") is read from.
vesk::CString AutovvFilePath(const vesk::CString& fileName);
