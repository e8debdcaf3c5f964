/*
 * Keeps one word table for the whole process and answers lookups from it as record strings.
 * Opening builds the table and a reader in state() and loads the files; the lookups fetch the
 * table from there on each call, and closing destroys it, which writes what changed.
 * AutovvInvoerMain runs that whole cycle around the word-entry sheet.
 */
#include "wordforms/Vennik.h"

#include <cstring>
#include <set>
#include <string>

#include "platform/base/MessageBox.h"
#include "wordforms/CAutoVPropSheet.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"
#include "wordforms/VennikFiles.h"
#include "wordforms/VennikResources.h"

using vesk::CString;

namespace {

struct VennikState {
    std::unique_ptr<CVvData> table;
    std::unique_ptr<CFileAv> reader;
    int newOrigin = 0;
    // Files found cut short, each said once: the table is opened for every
    // sheet and lookup, and the same cut file would say it every time.
    std::set<std::string> cutShortShown;
};

// Tells the user, once per file and cut, that a file lost its last records.
// The same cut in a file of another folder is news.
void SayCutShort(VennikState& s, const CString& notice, const char* fileName, const char* which)
{
    if (notice.IsEmpty())
        return;
    const CString text = notice + which;
    // The insert succeeds only for a path and text not seen before; with the text in the key, a
    // different cut of the same file is told again.
    if (s.cutShortShown.insert(CFileAv::ReadPath(fileName).str() + '\n' + text.str()).second)
        vesk::AfxMessageBox(text, vesk::MB_OK | vesk::MB_ICONWARNING);
}

VennikState& state()
{
    // Lives until the program ends; a table still open at a normal exit is destroyed then, which
    // saves its changes.
    static VennikState s;
    return s;
}

// Has the shape of CVvData::GetRecordString: the type and eight forms, each ended by '%'. The
// first of the eight closing signs ends form 0, the other seven are empty forms 1 to 7.
CString Special(const char* type, const CString& form0) { return CString(type) + "%" + form0 + "%%%%%%%%"; }

}  // namespace

// Case counts: 'P' and 'p' are different types. Each text starts with a blank and '(', by which
// AutovvGetString gets back to the bare word.
CString TypeSuffix(char letter)
{
    switch (letter) {
    case 'W': return " (Ww)";
    case 'Z': return " (Znw)";
    case 'B': return " (Bvnw)";
    case 'P': return " (Pvnw M)";
    case 'p': return " (pvnw E)";
    case 'O': return " (Onb)";
    default: return " (]";
    }
}

CString AutovvDataFolder() { return CFileAv::GetDataFolder(); }

CString AutovvFilePath(const CString& fileName) { return CFileAv::ReadPath(fileName); }

bool AutovvOpenDatabase(int withUser)
{
    VennikResourceScope scope;
    VennikState& s = state();
    // A table still open is closed first, so that its changes are saved
    // rather than dropped.
    if (s.table)
        AutovvCloseDatabase();
    s.table = std::make_unique<CVvData>();
    // The reader keeps a plain pointer to the table, so the table is made first. Reading origin 0
    // empties the table and origin 1 appends, so the main file must be read before the user file.
    s.reader = std::make_unique<CFileAv>(s.table.get());
    CString error;
    if (!s.reader->ReadFileVervoeg(kMainFileName, 0, &error)) {
        vesk::AfxMessageBox(error + "[main]", vesk::MB_OK | vesk::MB_ICONERROR);
        return false;
    }
    SayCutShort(s, s.reader->CutShort(), kMainFileName, "[main]");
    if (withUser != 0) {
        if (!s.reader->ReadFileVervoeg(kUserFileName, 1, &error)) {
            vesk::AfxMessageBox(error + "[user]", vesk::MB_OK | vesk::MB_ICONERROR);
            return false;
        }
        SayCutShort(s, s.reader->CutShort(), kUserFileName, "[user]");
    }
    return true;
}

bool AutovvCloseDatabase()
{
    VennikResourceScope scope;
    VennikState& s = state();
    if (!s.table)
        return false;
    // The table saves through its own CFileAv, not through this reader, whose table pointer is
    // stale from here on.
    s.table.reset();  // saves what changed
    s.reader.reset();
    return true;
}

bool AutovvGetType(const CString& word, CString* type, CString* typeText)
{
    const CVvData* t = state().table.get();
    // Takes the first match in table order, so a word stored under several types reports the
    // earliest one.
    const int i = t ? t->FindWord(word) : -1;
    if (i < 0) {
        if (type)
            type->Empty();
        if (typeText)
            typeText->Empty();
        return true;
    }
    if (type)
        *type = t->GetType(i);
    if (typeText)
        *typeText = TypeSuffix(t->GetType(i).GetAt(0));
    return true;
}

bool AutovvVulStringArray(std::vector<CString>* array)
{
    const CVvData* t = state().table.get();
    if (!t || !array)
        return true;
    array->reserve(array->size() + static_cast<size_t>(t->GetCount()));
    for (int i = 0; i < t->GetCount(); ++i) {
        CString text = t->GetWord(i);
        // The text is still the bare key word here. A word held as verb and as noun is listed with
        // " (Ww)" and " (Znw)"; one held once stays bare.
        if (t->FindOther(text, i) >= 0)
            text += TypeSuffix(t->GetType(i).GetAt(0));
        array->push_back(text);
    }
    return true;
}

bool AutovvInvoerMain(int withUser)
{
    VennikState& s = state();
    // The flag doubles as the origin number, 0 or 1; CVvData::SetEntry refuses other origins.
    s.newOrigin = withUser;
    if (!AutovvOpenDatabase(withUser))
        return false;
    VennikResourceScope scope;
    CString caption = "Auto vervoegen";
    if (withUser == 0)
        caption = CString("Auto vervoegen - ") + CFileAv::GetDataFolder() + " - [Alleen Main]";
    const int result = RunWordEntrySheet(*s.table, s.newOrigin, caption);
    // Runs after a cancel too, so entries already changed in the table are still written.
    AutovvCloseDatabase();
    return result != vesk::IDCANCEL;
}

std::unique_ptr<char[]> AutovvGet(const CString& word)
{
    CString record;
    if (word.GetAt(0) == '#') {
        record = Special("C!", CString(word.GetAt(1), 1));
    } else {
        const CVvData* t = state().table.get();
        const int i = t ? t->FindWord(word) : -1;
        record = i < 0 ? Special("O!", word) : t->GetRecordString(i);
    }
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(record.GetLength()) + 1);
    std::memcpy(buffer.get(), record.c_str(), static_cast<size_t>(record.GetLength()) + 1);
    return buffer;
}

CString AutovvGetString(char typeLetter, CString* word)
{
    if (!word)
        return Special("X!", CString());
    // "lopen (Ww)" becomes "lopen " and then "lopen". The caller's string stays shortened even
    // when the word is not found.
    const int open = word->Find('(');
    if (open >= 0)
        *word = word->Left(open);
    // The list shows words with a blank before their type text.
    word->TrimRight(" ");
    const CVvData* t = state().table.get();
    const int i = t ? t->Find(typeLetter, *word) : -1;
    return i < 0 ? Special("X!", *word) : t->GetRecordString(i);
}
