/*
 * Offers the installed language databases in a small modal form and returns the id of the one
 * chosen. The constructor fills the combo box once from the manager, and each item carries its
 * database id. Preselection, the modal run and the result then work on those items alone, without
 * asking the manager again.
 */
#include "symboldb/dialogs/DlgSelectLangDB.h"

#include <stdexcept>

#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

void RemoveBtnImages(const std::vector<TButton*>& buttons)
{
    for (TButton* b : buttons)
        if (b && !b->Caption().IsEmpty() && b->HasGlyph())
            b->RemoveGlyph();
}

TDlgSelectLangDB::TDlgSelectLangDB(TDBManager& manager)
    : TForm("DlgSelectLangDB", CString::FromUtf8("Selecteer taaldatabase")),
      BtnOk(CString::FromUtf8("OK")),
      BtnCancel(CString::FromUtf8("Annuleren")),
      layout_(TPanel::TDirection::Column, 12),
      buttons_(TPanel::TDirection::Row, 0)
{
    lblSelectLanguage.SetCaption(Caption());
    lblSelectLanguage.SetFocusControl(cbLanguages);
    BtnOk.SetGlyph(TButton::TGlyph::Ok);
    BtnCancel.SetGlyph(TButton::TGlyph::Cancel);
    BtnOk.SetFixedWidth(98);
    BtnCancel.SetFixedWidth(98);
    layout_.Add(lblSelectLanguage);
    layout_.Add(cbLanguages);
    buttons_.AddSpace();
    buttons_.Add(BtnOk);
    buttons_.Add(BtnCancel);
    buttons_.AddSpace();
    layout_.Add(buttons_);
    SetContent(layout_);
    SetFixedSize(313, 113);
    BtnOk.OnClick = [this] { Close(mrOk); };
    BtnCancel.OnClick = [this] { Close(mrCancel); };
    fill(manager);
    if (cbLanguages.Count() > 0)
        cbLanguages.SetItemIndex(0);
}

void TDlgSelectLangDB::fill(TDBManager& manager)
{
    for (int i = 0; i < manager.Count(); ++i) {
        const std::int32_t id = manager.IdOf(i);
        bool isLanguage = false;
        // A database whose class test throws counts as no language and is skipped, so the others
        // are still listed.
        try {
            isLanguage = manager.IsDatabaseOfClass(id, vfText) || manager.IsDatabaseOfClass(id, vfNames);
        } catch (const std::exception&) {
        }
        // Ids of language databases are language ids.
        if (!isLanguage || id < 1 || id > 65535)
            continue;
        // The range test above keeps this cast from losing bits. An id that yields no language
        // name is listed under its database's name.
        CString text = LanguageName(static_cast<std::uint16_t>(id));
        if (text.IsEmpty())
            text = manager.NameOf(i);
        cbLanguages.AddObject(text, id);
    }
}

void TDlgSelectLangDB::PreselectLanguage(std::uint16_t languageId)
{
    for (int i = 0; i < cbLanguages.Count(); ++i)
        if (cbLanguages.Objects(i) == languageId) {
            cbLanguages.SetItemIndex(i);
            return;
        }
    // A second pass, so that an exact id further down wins over a related one higher up. The low
    // ten bits hold the primary language: 0x813 & 0x3FF = 0x13.
    for (int i = 0; i < cbLanguages.Count(); ++i)
        if ((cbLanguages.Objects(i) & 0x3FF) == (languageId & 0x3FF)) {
            cbLanguages.SetItemIndex(i);
            return;
        }
    throw std::runtime_error("Language ID not found");
}

std::uint16_t TDlgSelectLangDB::SelectedLanguage() const
{
    const int i = cbLanguages.ItemIndex();
    return i >= 0 ? static_cast<std::uint16_t>(cbLanguages.Objects(i)) : 0;
}

bool TDlgSelectLangDB::Execute(std::uint16_t& languageId)
{
    // An id that is not in the list is no error here: the dialog opens with the selection it
    // already had.
    try {
        PreselectLanguage(languageId);
    } catch (const std::exception&) {
    }
    if (ShowModal() != mrOk)
        return false;
    languageId = SelectedLanguage();
    return true;
}

}  // namespace vesk::glarvin
