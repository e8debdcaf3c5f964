// Links: Vennik
// The main word-form file as the library opens it (either version, plain or
// scrambled), its words listed and looked up. A file that opens takes one new
// word and is saved; what was saved must open again with the same entries
// (less any entry without type and forms) and the new one: the writer may
// never produce a file its own reader refuses.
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

std::vector<Entry> EntriesOf(const CVvData& table)
{
    std::vector<Entry> out;
    for (int i = 0; i < table.GetCount(); ++i) {
        Entry e{table.GetType(i), {}};
        for (int j = 0; j < CVvData::kForms; ++j)
            e.forms[size_t(j)] = table.GetForm(i, j);
        out.push_back(e);
    }
    return out;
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
