#pragma once
// TDlgSelectLangDB: picks the language in which concept names are shown,
// among the languages that have a text or names database installed.

#include <cstdint>
#include <vector>

#include "platform/components/ComboBox.h"
#include "platform/components/Form.h"
#include "platform/components/StdControls.h"

namespace vesk::glarvin {

class TDBManager;

// Takes the pictures off the captioned buttons; buttons without a caption keep theirs.
void RemoveBtnImages(const std::vector<TButton*>& buttons);

class TDlgSelectLangDB : public TForm {
public:
    explicit TDlgSelectLangDB(TDBManager& manager);
    // Preselects languageId; on OK writes the choice back (0 for an empty list).
    bool Execute(std::uint16_t& languageId);
    // Exact id, else the same primary language; throws "Language ID not found".
    void PreselectLanguage(std::uint16_t languageId);
    std::uint16_t SelectedLanguage() const;
    std::vector<TButton*> Buttons() { return {&BtnOk, &BtnCancel}; }

    TLabel lblSelectLanguage;
    TComboBox cbLanguages;
    TButton BtnOk;
    TButton BtnCancel;

private:
    void fill(TDBManager& manager);
    TPanel layout_;
    TPanel buttons_;
};

}  // namespace vesk::glarvin
