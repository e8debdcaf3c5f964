#pragma once
// TDlgChooseConcept: the dialog in which the user picks one symbol, a
// concept with one of its synonyms from one representation database, by
// walking the category tree or by typing its name. One instance serves the
// whole library; closing only hides it, so it keeps its database, category,
// list and window between runs.

#include <cstdint>
#include <memory>

#include "platform/components/ComboBox.h"
#include "platform/components/FindDialog.h"
#include "platform/components/Form.h"
#include "platform/components/ListBox.h"
#include "platform/components/PaintBox.h"
#include "platform/components/StdControls.h"
#include "symboldb/dialogs/CatView.h"
#include "symboldb/dialogs/ConceptNameList.h"
#include "symboldb/dialogs/ConceptSearch.h"
#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/names/NamesDB.h"

namespace vesk::glarvin {

class TDBManager;
class TDlgSelectLangDB;

class TDlgChooseConcept : public TForm {
public:
    enum TExecuteFlag : unsigned {
        efPreviewBlackWhite = 1,
        efEditing = 2,
        efResolveOnly = 4,
        efNoPrivateData = 8,
        efReloadRepresentations = 16,
    };
    static constexpr std::int32_t kDefaultRepresentation = 2004120801;
    static constexpr const char* kSettingsKey = "\\SOFTWARE\\Tolvanic\\Glarvin\\dlgCC";

    explicit TDlgChooseConcept(TDBManager& manager);
    ~TDlgChooseConcept() override;

    // Outputs are written only when the result is true.
    bool Execute(std::int32_t& cc, std::int32_t& syn, unsigned flags, int vocabularyFamily, CString& text,
                 std::int32_t& databaseId, std::int32_t& nameIndex);
    void SetLanguage(std::uint16_t languageId);
    void RemoveButtonImages();
    void LoadSettings();
    void SaveSettings();
    // Gives its databases back to the manager, as its end does, without
    // touching a widget.
    void HandBackDatabases();

    // What the user does, for the form's handlers and for tests.
    void InitSelection(std::int32_t cc, bool changed, const CString& symName, std::int32_t databaseId,
                       std::int32_t nameIndex);
    void FillConceptList();
    void FillRepresentations();
    void ShowSynonym(std::int32_t syn);
    bool NextSynonym();
    bool PreviousSynonym();
    void ToggleCodes();
    void LbConceptsClick();
    void EdtConceptChange();
    void CbRepresentationChange();
    void BtnOKClick();
    // Plays the shown synonym of a sound database; a sound that does not play beeps.
    void BtnPlayClick();
    void BtnLanguageClick();
    // Editing mode: a new concept or category goes into the private names and
    // category files of the private database shown; over a standard database
    // the user hears that it cannot.
    bool AddNewConcept(bool askName);
    void BtnAddCatClick();
    // The private names and categories that belong to the database shown,
    // when that is a private database; null otherwise.
    void LoadPrivateDatabases();
    TNamesDB* PrivateNamesDB() const { return privateNamesDB_.get(); }
    TCategoryDB* PrivateCategoryDB() const { return privateCategoryDB_.get(); }
    const CString& LastCategoryKey() const { return lastCategoryKey_; }
    // The find dialog's answer; searches forwards when there is a text.
    void StartSearch(const CString& text, bool wholeWord, bool matchCase);
    void SearchForwards() { search(true); }
    void SearchBackwards() { search(false); }
    void DrawPreview(TCanvas& canvas, int width, int height);
    bool FormKeyDown(unsigned short key, TShiftState shift) override;
    bool FormKeyUp(unsigned short key, TShiftState shift) override;
    bool EdtConceptKeyDown(unsigned short key, TShiftState shift);
    bool LbConceptsKeyPress(char key);

    std::int32_t CurrentCc() const { return cc_; }
    std::int32_t CurrentSyn() const { return syn_; }
    std::int32_t SynCount() const { return synCount_; }
    TDatabase* CurrentDB() const { return currDB_; }
    TCategory* CurrentCategory() const { return currCategory_; }
    bool ShowCodes() const { return showCodes_; }
    bool ListValid() const { return listValid_; }
    bool IncludeSubcategories() const { return ChbIncludeSub.Visible() && ChbIncludeSub.Checked(); }
    bool HideEmptyCategories() const { return ChbHideEmptyCat.Visible() && ChbHideEmptyCat.Checked(); }
    bool RememberCategory() const { return ChbRememberCat.Visible() && ChbRememberCat.Checked(); }
    void SetCategory(TCategory* category);
    TSearchData& SearchData() { return searchData_; }

    TFindDialog dlgFind;
    TButton BtnOK;
    TButton BtnCancel;
    TButton BtnLanguage;
    TCheckBox ChbIncludeSub;
    TCheckBox ChbHideEmptyCat;
    TButton BtnSignSel;
    TButton BtnAddCat;
    TButton BtnAddCC;
    TLabel LblCategory;
    TLabel LblConcept;
    TEdit EdtConcept;
    TListBox LbConcepts;
    TLabel LblRepresentation;
    TComboBox CbRepresentation;
    TButton BtnShowNextSyn;
    TButton BtnShowPrevSyn;
    TLabel LblSynonyms;
    TPaintBox PbPreview;
    TButton BtnPlay;
    TButton BtnFindPrev;
    TButton BtnFindNext;
    TButton BtnFind;
    TCheckBox ChbRememberCat;
    TCheckBox ChbStrictNames;
    TCatView CatView;

protected:
    void FormActivate() override;

private:
    void layOut();
    void bindEvents();
    void requestRefill(bool forced);
    void clearList();
    void clearSearch();
    void enableFindButtons(bool enabled);
    void openSelectedDatabase();
    void updateCategories();
    void resetCategory();
    void search(bool forward);
    void copySelectionToEdit();
    void openNamesDatabase(std::uint16_t languageId);
    void keepOpen(TDatabase*& db);
    TNameListSources sources(bool filtered) const;
    void repaintPreview();
    void showSignSelection();
    // Every name of every concept of the tree, sorted as the list box sorts.
    TConceptNameList allConceptNames() const;
    // The entries of the sorted names whose text is text, without regard to case.
    static std::pair<size_t, size_t> namedAlike(const TConceptNameList& names, const CString& text);
    bool savePrivateDatabases();
    void selectCategory(TCategory* category);
    bool offerExistingConcepts(const TConceptNameList& names, std::pair<size_t, size_t> alike, const CString& text);

    TDBManager& manager_;
    bool normalMode_ = true;
    bool buttonImagesRemoved_ = false;
    bool showCodesUsed_ = false;
    bool showCodes_ = false;
    bool executing_ = false;
    bool listValid_ = false;
    int smallCategoryThreshold_ = 5;
    CString lastCategoryKey_;
    TCategory* currCategory_ = nullptr;
    std::int32_t cc_ = 0;
    TDatabase* currDB_ = nullptr;
    std::int32_t syn_ = 1;
    std::int32_t synCount_ = 1;
    std::int32_t nameIndex_ = 1;
    int vocabularyFamily_ = vfDrawable;
    bool previewModifier_ = false;
    bool mergePrivateData_ = true;
    std::unique_ptr<TCategoryDB> privateCategoryDB_;
    std::unique_ptr<TNamesDB> privateNamesDB_;
    TSearchData searchData_;
    bool updating_ = false;
    TDatabase* wrdDB_ = nullptr;
    std::unique_ptr<TCategoryDB> filteredCategories_;
    TConceptNameList listNames_;
    std::unique_ptr<TDlgSelectLangDB> languageDialog_;

    TPanel root_;
    TSplitter split_;
    TPanel pnlCategory_;
    TPanel pnlConcepts_;
    TPanel pnlRepresentation_;
    TPanel pnlSynonyms_;
    TPanel pnlFindBtns_;
    TPanel pnlCheckOptions_;
    TPanel pnlBottomButtons_;
    TPanel pnlAddButtons_;
};

}  // namespace vesk::glarvin
