#include "wordforms/CVvData.h"

#include <algorithm>

#include "platform/base/MessageBox.h"
#include "wordforms/CFileAv.h"
#include "wordforms/VennikFiles.h"

using vesk::CString;

CVvData::CVvData() : file_(std::make_unique<CFileAv>(this)) {}

CVvData::~CVvData()
{
    // Whatever the user changed reaches the files now; a failure must be
    // seen, since the changes are otherwise lost with the table.
    if ((changed_[0] || changed_[1]) && !Save())
        vesk::AfxMessageBox(CString("De woordvervoeging kon niet worden opgeslagen in ") + CFileAv::GetDataFolder(),
                            vesk::MB_OK | vesk::MB_ICONERROR);
}

const std::vector<int>& CVvData::IndicesOf(const CString& word) const
{
    static const std::vector<int> none;
    if (!indexValid_) {
        index_.clear();
        for (int i = 0; i < GetCount(); ++i)
            index_[entries_[static_cast<size_t>(i)].word.str()].push_back(i);
        indexValid_ = true;
    }
    auto it = index_.find(word.str());
    return it == index_.end() ? none : it->second;
}

int CVvData::Find(char letter, const CString& word) const
{
    for (int i : IndicesOf(word))
        if (letter == 0 || entries_[static_cast<size_t>(i)].type.GetAt(0) == letter)
            return i;
    return -1;
}

int CVvData::FindOther(const CString& word, int skip) const
{
    for (int i : IndicesOf(word))
        if (i != skip)
            return i;
    return -1;
}

int CVvData::CountWord(const CString& word) const { return static_cast<int>(IndicesOf(word).size()); }

int CVvData::CountOrigin(int origin) const { return origin >= 0 && origin < kOrigins ? originCount_[origin] : 0; }

CString CVvData::GetWord(int index) const { return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].word : CString(); }
CString CVvData::GetType(int index) const { return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].type : CString(); }
int CVvData::GetOrigin(int index) const { return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].origin : 0; }

CString CVvData::GetForm(int index, int j) const
{
    if (index < 0 || index >= GetCount() || j < 0 || j >= kForms)
        return CString();
    return entries_[static_cast<size_t>(index)].forms[static_cast<size_t>(j)];
}

bool CVvData::GetEntry(const CString& type, const CString& word, Forms& out) const
{
    const int i = Find(type.GetAt(0), word);
    if (i < 0) {
        out.fill(CString());
        return false;
    }
    out = entries_[static_cast<size_t>(i)].forms;
    return true;
}

CString CVvData::KeyOf(const CString& type, const Forms& forms) { return type.GetAt(0) == 'W' ? forms[3] : forms[0]; }

namespace {

// A '%' or a line end inside a field would end it early and shift every later
// record of the file; a control byte may scramble into a line end or the end
// marker, and the reader drops the others. The scrambling key keeps every byte
// of 0x20 and above clear of both.
bool FieldIsStorable(const CString& field)
{
    for (int i = 0; i < field.GetLength(); ++i)
        if (field.ByteAt(i) < 0x20 || field.GetAt(i) == '%')
            return false;
    return true;
}

}  // namespace

bool CVvData::FormsAreStorable(const Forms& forms)
{
    return std::all_of(forms.begin(), forms.end(), FieldIsStorable);
}

bool CVvData::IsStorable(const CString& type, const Forms& forms)
{
    const bool someForm = std::any_of(forms.begin(), forms.end(), [](const CString& f) { return !f.IsEmpty(); });
    return FieldIsStorable(type) && FormsAreStorable(forms) && (someForm || !type.IsEmpty());
}

int CVvData::SetEntry(int origin, const CString& type, int index, const Forms& forms)
{
    if (index < 0 || origin < 0 || origin >= kOrigins || !IsStorable(type, forms))
        return -1;
    if (index >= GetCount() && CountOrigin(origin) >= kMaxPerOrigin)
        return -1;
    const bool appended = index == GetCount();
    if (index >= GetCount()) {
        // Entries skipped over are empty ones of the main origin.
        originCount_[0] += index + 1 - GetCount();
        entries_.resize(static_cast<size_t>(index) + 1);
    }
    Entry& e = entries_[static_cast<size_t>(index)];
    --originCount_[e.origin];
    ++originCount_[origin];
    for (int j = 0; j < kForms; ++j)
        e.forms[static_cast<size_t>(j)] = forms[static_cast<size_t>(j)].Lower();
    // A verb's auxiliary is the letter "H" or "Z" of the record, not a word.
    if (type.GetAt(0) == 'W')
        e.forms[7].MakeUpper();
    e.type = type;
    e.word = KeyOf(type, e.forms);
    e.origin = origin;
    changed_[origin] = true;
    // An entry added at the end only extends the index; any other change
    // moves entries, and the index is built again when next needed.
    if (appended && indexValid_)
        index_[e.word.str()].push_back(index);
    else
        Invalidate();
    return index;
}

bool CVvData::DeleteEntry(const CString& type, const CString& word)
{
    const int i = Find(type.GetAt(0), word);
    if (i < 0)
        return false;
    const int origin = entries_[static_cast<size_t>(i)].origin;
    changed_[origin] = true;
    --originCount_[origin];
    entries_.erase(entries_.begin() + i);
    Invalidate();
    return true;
}

CString CVvData::GetRecordString(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    const Entry& e = entries_[static_cast<size_t>(index)];
    if (e.type.IsEmpty())
        return CString();
    CString s = e.type + "%";
    for (const CString& f : e.forms)
        s += f + "%";
    return s;
}

bool CVvData::Save()
{
    const bool main = file_->WriteFileVervoeg(kMainFileName, 0);
    const bool user = file_->WriteFileVervoeg(kUserFileName, 1);
    // A file that was saved is not written again until it changes; one that
    // failed stays changed, for the next try.
    changed_[0] = changed_[0] && !main;
    changed_[1] = changed_[1] && !user;
    return main && user;
}

void CVvData::AppendRead(int origin, CString type, Forms forms)
{
    if (origin < 0 || origin >= kOrigins)
        return;
    // The reader's texts are moved in, not copied: ten strings an entry.
    Entry& e = entries_.emplace_back();
    e.word = KeyOf(type, forms);
    e.type = std::move(type);
    e.forms = std::move(forms);
    e.origin = origin;
    ++originCount_[origin];
    if (indexValid_)
        index_[entries_.back().word.str()].push_back(GetCount() - 1);
}

void CVvData::Reserve(int more)
{
    if (more > 0)
        entries_.reserve(entries_.size() + static_cast<size_t>(more));
}

void CVvData::DropFrom(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    entries_.erase(entries_.begin() + index, entries_.end());
    // Gives the room back: a list that did not fit should not stay that large.
    entries_.shrink_to_fit();
    originCount_[0] = originCount_[1] = 0;
    for (const Entry& e : entries_)
        ++originCount_[e.origin];
    Invalidate();
}

void CVvData::ClearAll()
{
    entries_.clear();
    originCount_[0] = originCount_[1] = 0;
    Invalidate();
}
