#pragma once
// The editor's word-form list: every word the word-form library knows, sorted
// by byte value, for the cell dialogs; filled when word forms are switched on
// and emptied when they are switched off. The library is open only inside one
// operation.

#include <functional>
#include <vector>

#include "editor/document/NeighbourServices.h"
#include "platform/base/CString.h"

namespace vesk {
class CComboBox;
}

class CWoordVvLijst : public IWoordVvLijst {
public:
    // Whether the main word-form file is there (the user file is noted too).
    bool CheckBestanden() override;
    bool VulLijst(bool withUser) override;
    void LeegLijst() override { words_.clear(); }
    // Runs the library's entry sheet, then reads the list again.
    void Bewerken(bool withUser) override;
    std::vector<vesk::CString> Entries() const override { return words_; }
    void GetType(int database, const vesk::CString& word, vesk::CString* type, vesk::CString* suffix, bool open) override;

    // Appends the type field of every entry of the word list.
    bool VulTypen(bool withUser);
    void LeegTypen() { types_.clear(); }
    const std::vector<vesk::CString>& Typen() const { return types_; }
    bool VulComboBox(vesk::CComboBox* box) const;

    bool MainFound() const { return mainFound_; }
    bool UserFound() const { return userFound_; }

    // The status pane's text while the list is read again (empty clears it).
    std::function<void(const vesk::CString&)> m_status;

private:
    bool mainFound_ = false;
    bool userFound_ = false;
    std::vector<vesk::CString> words_;
    std::vector<vesk::CString> types_;
};
