// Links: Vennik
// The main word-form file as the library opens it (either version, plain or
// scrambled), its words listed and looked up. A file that opens takes a new
// word and a fixed one, and is saved; what was saved must open again with the
// same entries (less any entry without type and forms) and the new words: the
// writer may never produce a file its own reader refuses. The new word comes
// from behind the end marker, which ends the file for the reader: its type
// and eight forms, each a length byte and that many bytes. The table takes it
// only as it reads back, and refuses it only for a byte the file cannot hold.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"
#include "wordforms/Vennik.h"
#include "wordforms/VennikFiles.h"
#include "wordforms/VennikProfile.h"

using vesk::CString;

namespace {

struct Entry {
    CString type;
    CVvData::Forms forms;
    bool operator==(const Entry&) const = default;
};

Entry EntryAt(const CVvData& table, int i)
{
    Entry e{table.GetType(i), {}};
    for (int j = 0; j < CVvData::kForms; ++j)
        e.forms[size_t(j)] = table.GetForm(i, j);
    return e;
}

std::vector<Entry> EntriesOf(const CVvData& table)
{
    std::vector<Entry> out;
    for (int i = 0; i < table.GetCount(); ++i)
        out.push_back(EntryAt(table, i));
    return out;
}

Entry NewWordOf(const uint8_t* data, size_t size)
{
    const uint8_t* end = data + size;
    const uint8_t* at = std::find(data, end, uint8_t{0xFF});
    if (at == end)
        return Entry{"O!", {"fuzz"}};
    ++at;
    Entry word;
    const auto take = [&](CString& field) {
        if (at == end)
            return;
        const size_t length = *at++;
        const size_t n = std::min(length, size_t(end - at));
        field = CString(reinterpret_cast<const char*>(at), int(n));
        at += n;
    };
    take(word.type);
    for (CString& f : word.forms)
        take(f);
    return word;
}

// True when the file cannot hold the word: a '%' or a control byte in a field,
// or no type and no form.
bool Unstorable(const Entry& word)
{
    bool empty = word.type.IsEmpty();
    const auto bad = [](const CString& field) {
        for (int i = 0; i < field.GetLength(); ++i)
            if (field.ByteAt(i) < 0x20 || field.GetAt(i) == '%')
                return true;
        return false;
    };
    bool broken = bad(word.type);
    for (const CString& f : word.forms) {
        empty = empty && f.IsEmpty();
        broken = broken || bad(f);
    }
    return empty || broken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool pointed =
        (void(vesk::Profile(kVennikProfile).WriteProfileString("file", "path", CString(fuzz::Scratch().string()))), true);
    (void)pointed;
    vesk::ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    fuzz::WriteScratch(kMainFileName, {data, size});

    if (!AutovvOpenDatabase(1))
        return 0;
    std::vector<CString> words;
    (void)AutovvVulStringArray(&words);
    for (size_t i = 0; i < words.size() && i < 64; ++i) {
        CString type, typeText, word = words[i];
        (void)AutovvGetType(word, &type, &typeText);
        (void)AutovvGet(word);
        (void)AutovvGetString(type.GetAt(0), &word);
    }
    if (!AutovvCloseDatabase())
        std::abort();

    std::vector<Entry> want;
    {
        CVvData table;
        CFileAv reader(&table);
        CString error;
        if (!reader.ReadFileVervoeg(kMainFileName, 0, &error))
            std::abort();  // it opened a moment ago
        want = EntriesOf(table);
        // An entry with neither a type nor a form is no word and is not saved.
        std::erase_if(want, [](const Entry& e) {
            return e.type.IsEmpty() && std::all_of(e.forms.begin(), e.forms.end(), [](const CString& f) { return f.IsEmpty(); });
        });
        const Entry word = NewWordOf(data, size);
        const int before = table.GetCount();
        const int index = table.SetEntry(0, word.type, before, word.forms);
        if (index >= 0)
            want.push_back(EntryAt(table, index));  // as the table holds it: forms in lower case
        else if (table.GetCount() != before || (!Unstorable(word) && table.CountOrigin(0) < CVvData::kMaxPerOrigin))
            std::abort();
        // A word after it, so that the file is written even when the new one
        // was refused, and nothing behind a refused word may be lost.
        CVvData::Forms forms;
        forms[0] = "fuzzwoord";
        forms[1] = "fuzzwoorden";
        if (table.SetEntry(0, "Z!", table.GetCount(), forms) < 0 || !table.Save())
            std::abort();
        want.push_back(Entry{"Z!", forms});
    }
    CVvData again;
    CFileAv reader(&again);
    CString error;
    if (!reader.ReadFileVervoeg(kMainFileName, 0, &error) || EntriesOf(again) != want)
        std::abort();
    return 0;
}
