/*
 * Lets the user pick a concept and its symbol from a category tree, a sorted name list and a
 * choice of representation databases, and in editing mode also add concepts and categories of
 * their own. Execute runs it: InitSelection opens the databases, updateCategories rebuilds the
 * tree, FillConceptList rebuilds the names, and LbConceptsClick turns the selected item into the
 * current concept, synonym and name index. Changes travel the same way, from database to tree to
 * list to preview. The list is refilled lazily: requestRefill marks it stale and fills it at once
 * only while executing_ is set and updating_ is not. List items hold bare pointers to records
 * owned by listNames_, so both are replaced together.
 */
#include "symboldb/dialogs/DlgChooseConcept.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/components/Beep.h"
#include "platform/components/KeyTranslation.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Registry.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WinApp.h"
#include "symboldb/dialogs/DlgSelectLangDB.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

CString utf8(const char* s) { return CString::FromUtf8(s); }

// Ignores case. An empty start matches every text, so callers that need a real name test for
// emptiness first.
bool beginsWith(const CString& text, const CString& start)
{
    return text.Left(start.GetLength()).EqualsNoCase(start);
}

CString quoted(const CString& text) { return "\"" + text + "\""; }

// The dialog's messages mark their line breaks with "/r".
CString lineBreaks(CString text)
{
    // The marker is a slash and an r, not the escape sequence; the blank that some messages put
    // after it stays as an indent on the new line.
    text.Replace("/r", "\r\n");
    return text;
}

// A stored value equal to its default is removed instead of written.
void writeInteger(TRegistry& reg, const char* name, int value, int def)
{
    if (value == def)
        reg.DeleteValue(name);
    else
        reg.WriteInteger(name, value);
}

// The counterpart of writeInteger: a missing value reads as its default. Both sides must name the
// same default, because a value equal to it is not stored at all.
int readInteger(const TRegistry& reg, const char* name, int def)
{
    return reg.ValueExists(name) ? reg.ReadInteger(name) : def;
}

// A category key from its text, the key characters as numbers joined by ".".
CString keyFromText(const CString& text)
{
    // "3.12" becomes a key of two characters with the codes 3 and 12. Parts beyond kMaxKeyLength
    // are ignored.
    CString key, rest = text;
    while (!rest.IsEmpty() && key.GetLength() < kMaxKeyLength) {
        int n = 0;
        // One key character holds 1 to 255. A part that is no number or lies outside that range
        // discards the whole key, so a damaged setting selects no category instead of a wrong one.
        if (!TryStrToInt(SplitAtChar('.', rest), n) || n < 1 || n > 255)
            return {};
        key += static_cast<char>(n);
    }
    return key;
}

}  // namespace

// The order of the body matters: the panels and handlers come first, then the representations and
// the size, and LoadSettings last, since it opens a database and selects a category through all of
// these.
TDlgChooseConcept::TDlgChooseConcept(TDBManager& manager)
    : TForm("DlgChooseConcept", utf8("Selecteer symbool...")),
      BtnOK(utf8("OK")),
      BtnCancel(utf8("Annuleren")),
      BtnLanguage(utf8("&Taal")),
      ChbIncludeSub(utf8("&Inclusief concepten in subcategoriën (altijd waar voor de eerste categorie)")),
      ChbHideEmptyCat(utf8("&Plaats de inhoud van kleine categoriën een niveau hoger en verberg lege")),
      BtnSignSel(utf8("&Selecteer eigenschap")),
      BtnAddCat(utf8("Categorie toevoegen")),
      BtnAddCC(utf8("Concept toevoegen")),
      LblCategory(utf8("&Categorie:")),
      LblConcept(utf8("Co&ncept:")),
      LblRepresentation(utf8("&Representatie:")),
      BtnShowNextSyn(CString()),
      BtnShowPrevSyn(CString()),
      BtnPlay(utf8("&Afspelen")),
      BtnFindPrev(utf8("Zoek v&orige")),
      BtnFindNext(utf8("Zoek &volgende")),
      BtnFind(utf8("&Zoek")),
      ChbRememberCat(utf8("Onthoud de &momenteel geselecteerde categorie")),
      ChbStrictNames(utf8("Use Strict Names")),
      manager_(manager),
      root_(TPanel::TDirection::Column, 4),
      pnlCategory_(TPanel::TDirection::Column, 2),
      pnlConcepts_(TPanel::TDirection::Column, 2),
      pnlRepresentation_(TPanel::TDirection::Column, 2),
      pnlSynonyms_(TPanel::TDirection::Row, 0),
      pnlFindBtns_(TPanel::TDirection::Column, 0),
      pnlCheckOptions_(TPanel::TDirection::Column, 2),
      pnlBottomButtons_(TPanel::TDirection::Row, 0),
      pnlAddButtons_(TPanel::TDirection::Row, 0)
{
    LbConcepts.Sorted = true;
    CbRepresentation.Sorted = true;
    ChbIncludeSub.SetChecked(true);
    ChbHideEmptyCat.SetChecked(true);
    ChbRememberCat.SetChecked(true);
    BtnSignSel.SetVisible(false);
    BtnAddCat.SetVisible(false);
    BtnAddCC.SetVisible(false);
    // Only sound databases play.
    BtnPlay.SetVisible(false);
    layOut();
    bindEvents();

    // There is nothing to repeat until StartSearch or a look-up by concept has run.
    enableFindButtons(false);
    {
        CWaitCursor wait;
        FillRepresentations();
    }
    // At least 6/10 of the screen wide and 4/10 high; the panels share the width 22 : 15 : 20.
    const TScreenSize screen = ScreenSize();
    // On a screen of 1920 by 1080 this gives 1152 by 547, as 4/10 of the height is only 432.
    const int width = std::max(665, screen.width * 6 / 10);
    const int height = std::max(547, screen.height * 4 / 10);
    SetMinimumSize(570, 400);
    SetClientSize(width, height);
    // The last panel takes what the two divisions leave, so rounding loses no pixel: 1152 is
    // shared as 444, 303 and 405.
    split_.SetWidths({width * 22 / 57, width * 15 / 57, width - width * 22 / 57 - width * 15 / 57});
    // Bound before LoadSettings, which selects the remembered category in the tree and relies on
    // this handler to pass it on to SetCategory.
    CatView.OnCategoryChange = [this](TCatView&, TCategory* category) { SetCategory(category); };
    LoadSettings();
}

// The settings are saved while currDB_ and currCategory_ still stand, because both are written.
// The tree's handler is taken off before anything else, so that no change of category reaches a
// dialog that is being destroyed.
TDlgChooseConcept::~TDlgChooseConcept()
{
    CatView.OnCategoryChange = nullptr;
    // An exception must not leave a destructor; settings that cannot be written are given up.
    try {
        SaveSettings();
    } catch (const std::exception&) {
    }
    // The list box must drop its pointers before the records in listNames_ are freed.
    clearList();
    HandBackDatabases();
}

// Also called by LeaveConceptDialog for a dialog whose widgets are not destroyed. Both pointers
// are null afterwards, so a second call does nothing.
void TDlgChooseConcept::HandBackDatabases()
{
    keepOpen(currDB_);
    keepOpen(wrdDB_);
}

void TDlgChooseConcept::layOut()
{
    pnlCategory_.Add(LblCategory);
    pnlCategory_.Add(CatView, 1);
    LblCategory.SetFocusControl(CatView);

    EdtConcept.SetBoldFont(19);
    pnlConcepts_.Add(LblConcept);
    pnlConcepts_.Add(EdtConcept);
    pnlConcepts_.Add(LbConcepts, 1);
    LblConcept.SetFocusControl(EdtConcept);

    BtnShowPrevSyn.SetGlyph(TButton::TGlyph::Previous);
    BtnShowNextSyn.SetGlyph(TButton::TGlyph::Next);
    BtnShowPrevSyn.SetHint(utf8("Toon vorig synoniem"));
    BtnShowNextSyn.SetHint(utf8("Toon volgend synoniem"));
    LblSynonyms.SetCentred();
    pnlSynonyms_.Add(BtnShowPrevSyn);
    pnlSynonyms_.Add(LblSynonyms, 1);
    pnlSynonyms_.Add(BtnShowNextSyn);
    pnlSynonyms_.SetFixedHeight(28);
    BtnPlay.SetGlyph(TButton::TGlyph::Play);
    BtnFind.SetGlyph(TButton::TGlyph::Find);
    BtnFindPrev.SetGlyph(TButton::TGlyph::Previous);
    BtnFindNext.SetGlyph(TButton::TGlyph::Next);
    pnlFindBtns_.Add(BtnPlay);
    pnlFindBtns_.Add(BtnFind);
    pnlFindBtns_.Add(BtnFindPrev);
    pnlFindBtns_.Add(BtnFindNext);
    pnlFindBtns_.SetFixedWidth(150);
    PbPreview.SetMinimumHeight(120);
    pnlRepresentation_.Add(LblRepresentation);
    pnlRepresentation_.Add(CbRepresentation);
    LblRepresentation.SetFocusControl(CbRepresentation);
    pnlRepresentation_.Add(pnlSynonyms_);
    pnlRepresentation_.Add(PbPreview, 1);
    // The find buttons stay in the middle under the preview, whatever its width.
    pnlRepresentation_.AddCentred(pnlFindBtns_);

    // The order of these three is the order of the widths given to SetWidths and read back from
    // Widths; SaveSettings stores the first two by position.
    split_.Add(pnlCategory_);
    split_.Add(pnlConcepts_);
    split_.Add(pnlRepresentation_);

    pnlCheckOptions_.Add(ChbIncludeSub);
    pnlCheckOptions_.Add(ChbHideEmptyCat);
    pnlCheckOptions_.Add(ChbRememberCat);
    pnlCheckOptions_.Add(ChbStrictNames);

    BtnOK.SetGlyph(TButton::TGlyph::Ok);
    BtnCancel.SetGlyph(TButton::TGlyph::Cancel);
    BtnOK.SetFixedWidth(105);
    BtnCancel.SetFixedWidth(105);
    pnlBottomButtons_.Add(BtnSignSel);
    pnlBottomButtons_.Add(BtnAddCat);
    pnlBottomButtons_.Add(BtnAddCC);
    pnlBottomButtons_.AddSpace();
    pnlBottomButtons_.Add(BtnLanguage);
    pnlBottomButtons_.Add(BtnOK);
    pnlBottomButtons_.Add(BtnCancel);

    root_.Add(split_, 1);
    root_.Add(pnlCheckOptions_);
    root_.Add(pnlBottomButtons_);
    SetContent(root_);
}

void TDlgChooseConcept::bindEvents()
{
    BtnOK.OnClick = [this] { BtnOKClick(); };
    BtnCancel.OnClick = [this] { Close(mrCancel); };
    // Asks for a name even when one is typed, and closes only when the concept was really made; a
    // refusal or an error leaves the dialog open.
    BtnAddCC.OnClick = [this] {
        if (AddNewConcept(true))
            Close(mrOk);
    };
    BtnAddCat.OnClick = [this] { BtnAddCatClick(); };
    BtnLanguage.OnClick = [this] { BtnLanguageClick(); };
    BtnShowNextSyn.OnClick = [this] { NextSynonym(); };
    BtnShowPrevSyn.OnClick = [this] { PreviousSynonym(); };
    BtnFindNext.OnClick = [this] { SearchForwards(); };
    BtnFindPrev.OnClick = [this] { SearchBackwards(); };
    BtnFind.OnClick = [this] {
        if (!CatView.CategoryDB())
            return;
        // Typed text goes before the text of the last search. The search text survives in
        // searchData_ only until clearSearch, which a change of representation or language also
        // runs.
        dlgFind.EdtText.SetText(EdtConcept.Text().IsEmpty() ? searchData_.Text : EdtConcept.Text());
        dlgFind.ChbWholeWord.SetChecked(searchData_.WholeWord);
        dlgFind.ChbMatchCase.SetChecked(searchData_.CaseSensitive);
        if (dlgFind.Execute())
            StartSearch(dlgFind.EdtText.Text(), dlgFind.ChbWholeWord.Checked(), dlgFind.ChbMatchCase.Checked());
    };
    BtnPlay.OnClick = [this] { BtnPlayClick(); };
    CbRepresentation.OnChange = [this] { CbRepresentationChange(); };
    // The small categories are merged while the filtered copy of the tree is made, so the choice
    // takes effect only by building that copy again.
    ChbHideEmptyCat.OnClick = [this] {
        if (currCategory_)
            updateCategories();
    };
    ChbIncludeSub.OnClick = [this] {
        // For the root FillConceptList includes the subcategories whatever this box says, so a
        // refill at the first category is skipped.
        if (currCategory_ && CatView.Selected() != CatView.FirstVisible()) {
            requestRefill(true);
            LbConceptsClick();
        }
    };
    // The setting lives in the manager, not in the dialog; InitSelection reads it back into the
    // box at each run.
    ChbStrictNames.OnClick = [this] {
        manager_.SetStrictNames(ChbStrictNames.Checked());
        requestRefill(true);
    };
    EdtConcept.OnChange = [this] { EdtConceptChange(); };
    EdtConcept.OnKeyDown = [this](unsigned short key, TShiftState shift) { return EdtConceptKeyDown(key, shift); };
    LbConcepts.OnClick = [this] { LbConceptsClick(); };
    LbConcepts.OnKeyPress = [this](char key) { return LbConceptsKeyPress(key); };
    LbConcepts.OnKeyUp = [this](unsigned short key, TShiftState) {
        // VK_PRIOR to VK_DOWN is one unbroken range of key codes: Page Up, Page Down, End, Home
        // and the four arrows. Only these move the selection, so other keys leave the typed text
        // alone.
        if ((key >= VK_PRIOR && key <= VK_DOWN))
            copySelectionToEdit();
        return false;
    };
    LbConcepts.OnMouseUp = [this] { copySelectionToEdit(); };
    PbPreview.OnPaint = [this](TCanvas& canvas, int width, int height) { DrawPreview(canvas, width, height); };
}

// Hands a database back to the manager by its number and forgets the pointer, so the dialog must
// open it again before its next use. A null pointer passes through.
void TDlgChooseConcept::keepOpen(TDatabase*& db)
{
    if (db)
        manager_.KeepOpen(db->ID);
    db = nullptr;
}

// The result holds bare pointers to the dialog's current databases and must not outlive a change
// of representation or language. The filter stays null when it is not asked for or when the open
// database is no vocabulary; the callers ask for it in normal mode.
TNameListSources TDlgChooseConcept::sources(bool filtered) const
{
    TNameListSources s;
    s.Manager = &manager_;
    s.Representation = currDB_;
    s.ShowCodes = showCodes_;
    s.Filter = filtered ? dynamic_cast<TVocabulary*>(currDB_) : nullptr;
    s.Names = wrdDB_;
    return s;
}

// Values are first read into locals that hold the defaults, so a registry that fails halfway still
// leaves usable values for the rest. The check boxes and the language are set before
// InitSelection, which builds the tree and opens the names database from them.
void TDlgChooseConcept::LoadSettings()
{
    std::int32_t representation = kDefaultRepresentation;
    int left = -1, top = -1, width = -1, height = -1, splitCategory = -1, splitConcepts = -1, language = 0;
    CString category;
    try {
        TRegistry reg(RegRoot::CurrentUser);
        if (reg.OpenKeyReadOnly(kSettingsKey)) {
            ChbIncludeSub.SetChecked(readInteger(reg, "IncludeSub", 1) != 0);
            ChbHideEmptyCat.SetChecked(readInteger(reg, "HideEmptyCat", 1) != 0);
            ChbRememberCat.SetChecked(readInteger(reg, "RememberCat", 1) != 0);
            representation = readInteger(reg, "Representation", kDefaultRepresentation);
            left = readInteger(reg, "WinLeft", -1);
            top = readInteger(reg, "WinTop", -1);
            width = readInteger(reg, "WinWidth", -1);
            height = readInteger(reg, "WinHeight", -1);
            SetMaximized(readInteger(reg, "Maximized", 0) != 0);
            splitCategory = readInteger(reg, "SplitCategory", -1);
            splitConcepts = readInteger(reg, "SplitConcepts", -1);
            language = readInteger(reg, "Language", 0);
            if (reg.ValueExists("Category"))
                category = reg.ReadString("Category");
        }
    } catch (const std::exception&) {
    }
    // -1 stands for "not stored", the same default that SaveSettings uses.
    if (left != -1) {
        // A position stored on another screen layout is brought back onto this screen.
        const TScreenSize screen = ScreenSize();
        // std::clamp needs an upper bound that is not below the lower one; the inner std::max
        // ensures this on a screen smaller than the minimum size of 570 by 400.
        const int w = std::clamp(width != -1 ? width : Width(), 570, std::max(screen.width, 570));
        const int h = std::clamp(height != -1 ? height : Height(), 400, std::max(screen.height, 400));
        // With a width of 1200 on a screen 1920 wide, a stored left of 2500 becomes 720.
        const int l = std::clamp(left, 0, std::max(screen.width - w, 0));
        const int t = std::clamp(top != -1 ? top : Top(), 0, std::max(screen.height - h, 0));
        SetBounds(l, t, w, h);
    } else {
        CentreOnScreen();
    }
    if (splitCategory > 0 && splitConcepts > 0) {
        // The third width is not stored but follows from the window: 1200 wide with 450 and 300
        // leaves 450. It stays at least 100, however wide the stored panels are.
        const int rest = std::max(Width() - splitCategory - splitConcepts, 100);
        split_.SetWidths({splitCategory, splitConcepts, rest});
    }
    // 0 means that no language was stored; other values must fit the 16 bits of a language number
    // before the cast.
    if (language > 0 && language <= 0xFFFF)
        manager_.SetLanguage(static_cast<std::uint16_t>(language));
    // No database is open yet in the constructor, and that alone makes InitSelection open the
    // stored representation, although "changed" is false.
    InitSelection(0, false, CString(), representation, 1);
    // The category of the last run, when the user asked to keep it.
    const CString key = keyFromText(category);
    if (RememberCategory() && !key.IsEmpty())
        CatView.SelectCategoryByKey(key);
}

// Errors are swallowed: a lost setting must not keep the dialog from closing. The defaults here
// have to match those in LoadSettings.
void TDlgChooseConcept::SaveSettings()
{
    try {
        TRegistry reg(RegRoot::CurrentUser);
        if (!reg.OpenKey(kSettingsKey, true))
            return;
        // With no database open, the representation stored earlier is kept.
        if (currDB_)
            writeInteger(reg, "Representation", currDB_->ID, kDefaultRepresentation);
        writeInteger(reg, "IncludeSub", ChbIncludeSub.Checked() ? 1 : 0, 1);
        writeInteger(reg, "HideEmptyCat", ChbHideEmptyCat.Checked() ? 1 : 0, 1);
        writeInteger(reg, "RememberCat", ChbRememberCat.Checked() ? 1 : 0, 1);
        // Before the panels have a real width nothing is written, so the stored split is not
        // replaced by zeros.
        const std::vector<int> widths = split_.Widths();
        if (widths.size() == 3 && widths[0] > 0 && widths[1] > 0) {
            writeInteger(reg, "SplitCategory", widths[0], -1);
            writeInteger(reg, "SplitConcepts", widths[1], -1);
        }
        writeInteger(reg, "Language", manager_.GetLanguage(), 0);
        // The root has an empty key, for which no text is stored; the value is removed so that an
        // older category does not come back.
        if (currCategory_ && !currCategory_->GetKey().IsEmpty())
            reg.WriteString("Category", currCategory_->GetKeyText());
        else
            reg.DeleteValue("Category");
        // A maximized window keeps the bounds stored earlier, since its own are those of the full
        // screen and would be useless for restoring the normal size.
        if (Maximized()) {
            writeInteger(reg, "Maximized", 1, 0);
        } else {
            writeInteger(reg, "Maximized", 0, 0);
            writeInteger(reg, "WinLeft", Left(), -1);
            writeInteger(reg, "WinTop", Top(), -1);
            writeInteger(reg, "WinWidth", Width(), -1);
            writeInteger(reg, "WinHeight", Height(), -1);
        }
    } catch (const std::exception&) {
    }
}

// A concept without a sound in this database ends silently. Once there is something to play, a
// failure beeps, and so does an exception, because played is still false then.
void TDlgChooseConcept::BtnPlayClick()
{
    auto* sounds = dynamic_cast<TSoundVocabulary*>(currDB_);
    if (LbConcepts.Count() == 0 || !sounds || cc_ == 0)
        return;
    bool played = false;
    try {
        if (sounds->HasCC(cc_) < 1)
            return;
        played = sounds->Play(cc_, syn_);
    } catch (const std::exception&) {
    }
    if (!played)
        ComponentBeep(TBeep::Exclamation);
}

// Refilling loses the selection, so the callers set ItemIndex afterwards. Each item carries its
// database number as its object, by which it is found again in the sorted list.
void TDlgChooseConcept::FillRepresentations()
{
    CbRepresentation.Clear();
    for (int i = 0; i < manager_.Count(); ++i) {
        const std::int32_t id = manager_.IdOf(i);
        if (manager_.IsDatabaseOfClass(id, vocabularyFamily_))
            CbRepresentation.AddObject(manager_.NameOf(i), id);
    }
}

// The old database goes back first, so with nothing selected currDB_ ends up null. Opening can
// also leave it null, and the code that uses it tests for that.
void TDlgChooseConcept::openSelectedDatabase()
{
    keepOpen(currDB_);
    const int i = CbRepresentation.ItemIndex();
    if (i < 0)
        return;
    // Merging the user's private data is left out when the caller passed efNoPrivateData to
    // Execute.
    std::uint8_t mode = omRead | omNoWarnings;
    if (mergePrivateData_)
        mode |= omMergeAllowed;
    currDB_ = manager_.OpenDatabase(static_cast<std::int32_t>(CbRepresentation.Objects(i)), mode);
}

// The names database of a language has the language number as its ID. When there is none, the one
// with kNamesDatabaseId takes its place; its ID differs from the language, so a later call tries
// the language again.
void TDlgChooseConcept::openNamesDatabase(std::uint16_t languageId)
{
    if (wrdDB_ && wrdDB_->ID == languageId)
        return;
    try {
        // keepOpen has already cleared wrdDB_ when opening throws, so a failure leaves no names
        // database rather than a stale one.
        keepOpen(wrdDB_);
        wrdDB_ = manager_.OpenDatabase(languageId, omRead | omMergeAllowed);
        if (!wrdDB_)
            wrdDB_ = manager_.OpenDatabase(kNamesDatabaseId, omRead | omMergeAllowed);
    } catch (const std::exception&) {
    }
}

// Changes the names and not the symbols: currDB_ stays open. The names database is replaced before
// updateCategories, so that the refilled list is built from the new names.
void TDlgChooseConcept::SetLanguage(std::uint16_t languageId)
{
    manager_.SetLanguage(languageId);
    openNamesDatabase(languageId);
    const int old = CbRepresentation.ItemIndex();
    const std::intptr_t oldId = old >= 0 ? CbRepresentation.Objects(old) : 0;
    FillRepresentations();
    int select = 0;
    if (old > 0)
        for (int i = 0; i < CbRepresentation.Count(); ++i)
            if (CbRepresentation.Objects(i) == oldId)
                select = i;
    CbRepresentation.SetItemIndex(CbRepresentation.Count() > 0 ? select : -1);
    updateCategories();
}

void TDlgChooseConcept::RemoveButtonImages()
{
    RemoveBtnImages({&BtnOK, &BtnCancel, &BtnLanguage, &BtnSignSel, &BtnAddCat, &BtnAddCC, &BtnShowNextSyn,
                     &BtnShowPrevSyn, &BtnPlay, &BtnFindPrev, &BtnFindNext, &BtnFind});
    // The language dialog is made on its first use, perhaps after this call; BtnLanguageClick
    // looks at this flag to strip its buttons too.
    buttonImagesRemoved_ = true;
}

void TDlgChooseConcept::resetCategory()
{
    TCategoryDB* db = CatView.CategoryDB();
    currCategory_ = db ? &db->Root() : nullptr;
    CatView.Select(CatView.FirstVisible());
    if (LbConcepts.Count() == 0)
        requestRefill(true);
}

// Brings the dialog to a starting point: language, database, tree, category and at last the
// concept. A name that matches an item wins over cc, which is looked up only when the name is
// empty or not found. A databaseId of 0 or less keeps the open database.
void TDlgChooseConcept::InitSelection(std::int32_t cc, bool changed, const CString& symName, std::int32_t databaseId,
                                      std::int32_t nameIndex)
{
    CWaitCursor wait;
    ChbStrictNames.SetChecked(manager_.StrictNames());
    // The low ten bits of a Windows language number are the primary language. 0x0413 and 0x0813,
    // two kinds of Dutch, both give 0x13, so a names database of either serves the other and is
    // not exchanged.
    if (!wrdDB_ || (wrdDB_->ID & 0x3FF) != (manager_.GetLanguage() & 0x3FF))
        SetLanguage(manager_.GetLanguage());
    if (changed || !currDB_ || (databaseId > 0 && databaseId != currDB_->ID)) {
        FillRepresentations();
        // A number that is not in the list falls back to the first representation.
        int select = 0;
        for (int i = 0; i < CbRepresentation.Count(); ++i)
            if (CbRepresentation.Objects(i) == databaseId) {
                select = i;
                break;
            }
        if (CbRepresentation.Count() > 0) {
            CbRepresentation.SetItemIndex(select);
            openSelectedDatabase();
        } else {
            keepOpen(currDB_);
        }
        LoadPrivateDatabases();
        // The synonym counted in the previous database means nothing in this one.
        syn_ = 1;
        updateCategories();
    }
    cc_ = cc;
    // The current category stays only if it suits the request: without a concept when the user
    // asked to remember it, with a concept when the category holds that concept, counting
    // subcategories if they are included.
    if ((cc == 0 && !RememberCategory()) ||
        (cc != 0 && (!currCategory_ || !currCategory_->HasCC(cc, IncludeSubcategories()))))
        resetCategory();

    const CString text = TrimTabsAndSpaces(symName);
    EdtConcept.SetText(text);
    bool found = false;
    if (!text.IsEmpty()) {
        if (executing_ && !listValid_)
            FillConceptList();
        std::int32_t foundCc = 0;
        found = FindItemStartingWith(LbConcepts, text, foundCc) >= 0;
        TCategoryDB* db = CatView.CategoryDB();
        // Not found in this category, so the look-up is repeated from the root before the name is
        // given up.
        if (!found && db && currCategory_ != &db->Root()) {
            resetCategory();
            const bool was = executing_;
            executing_ = true;
            if (!listValid_)
                FillConceptList();
            executing_ = was;
            found = FindItemStartingWith(LbConcepts, text, foundCc) >= 0;
        }
        if (found)
            cc_ = foundCc;
    }
    if (!found) {
        if (cc != 0) {
            // An old text search is dropped first, so that the look-up goes by the concept number
            // alone.
            clearSearch();
            searchData_.Cc = cc;
            // Name indexes count from 1 here; 0 or a negative index from the caller asks for the
            // first name.
            searchData_.NameIndex = std::max(nameIndex, 1);
            search(true);
        } else if (LbConcepts.Count() > 0) {
            SelectListIndex(LbConcepts, 0);
        } else {
            LbConcepts.SetItemIndex(-1);
            ShowSynonym(0);
        }
    }
}

// Gives the tree the categories that fit the open database and mode, then restores the category
// and the typed text as far as possible. Called after a change of database, language or private
// data, and it ends with a forced refill even when something in between failed.
void TDlgChooseConcept::updateCategories()
{
    CWaitCursor wait;
    try {
        CString kept = EdtConcept.Text();
        if (kept.IsEmpty() && LbConcepts.ItemIndex() >= 0)
            kept = LbConcepts.Items(LbConcepts.ItemIndex());
        // The key is kept instead of the pointer, because the category object may belong to the
        // copy that is freed below.
        CString key = currCategory_ ? currCategory_->GetKey() : CString();
        clearSearch();
        // The tree may report categories while it is being rebuilt. This flag keeps requestRefill
        // from filling the list from a half-built state.
        updating_ = true;
        // The category objects of a filtered copy go with it.
        currCategory_ = nullptr;
        // The old copy stays alive until the tree has been given another database; freed here, it
        // would leave the tree with dangling categories.
        std::unique_ptr<TCategoryDB> previous = std::move(filteredCategories_);
        TCategoryDB* shared = manager_.CategoryDB();
        auto* vocabulary = dynamic_cast<TVocabulary*>(currDB_);
        // Without a vocabulary to filter by, the tree shows the shared categories, and is set
        // again only if it shows something else.
        if (!currDB_ || !vocabulary || !shared) {
            if (CatView.CategoryDB() != shared || previous)
                CatView.SetCategoryDB(shared);
        } else if (normalMode_) {
            // A threshold of 1 is passed when small categories are to stay as they are. If no copy
            // can be made, the shared categories are shown.
            filteredCategories_ =
                CloneForVocabulary(shared, vocabulary, HideEmptyCategories() ? smallCategoryThreshold_ : 1);
            CatView.SetCategoryDB(filteredCategories_ ? filteredCategories_.get() : shared);
        } else if (!CatView.CategoryDB() || previous) {
            // Editing mode works on the shared categories themselves, not on a filtered copy.
            CatView.SetCategoryDB(shared);
        } else {
            CatView.UpdateFromDatabase();
        }
        previous.reset();
        updating_ = false;
        if (!key.IsEmpty()) {
            // Drops one level at a time until a category is found: with the key 3.7.2 gone, 3.7 is
            // tried, then 3, and after that the first visible category. Each success reaches
            // currCategory_ through the tree's handler.
            while (!key.IsEmpty() && !CatView.SelectCategoryByKey(key))
                key = key.Left(key.GetLength() - 1);
            if (key.IsEmpty()) {
                currCategory_ = nullptr;
                CatView.Select(CatView.FirstVisible());
            }
        }
        if (!currCategory_ && CatView.CategoryDB())
            currCategory_ = &CatView.CategoryDB()->Root();
        EdtConcept.SetText(CString());
        EdtConcept.SetText(kept);
        EdtConcept.SelectAll();
    } catch (const std::exception&) {
        // Left set, this flag would block every later refill.
        updating_ = false;
    }
    requestRefill(true);
}

// Receives each change the tree reports. The same category again is ignored, which saves a
// needless refill.
void TDlgChooseConcept::SetCategory(TCategory* category)
{
    if (category == currCategory_)
        return;
    currCategory_ = category;
    requestRefill(true);
}

// With forced the list counts as stale. Outside a run it is only marked, and Execute or
// FormActivate fills it later; during updateCategories the refill waits for the forced call at its
// end.
void TDlgChooseConcept::requestRefill(bool forced)
{
    if (forced)
        listValid_ = false;
    if (executing_ && !listValid_ && !updating_)
        FillConceptList();
}

// The items go before the records they point to; the other order would leave the list box with
// dangling pointers.
void TDlgChooseConcept::clearList()
{
    LbConcepts.BeginUpdate();
    LbConcepts.Clear();
    listNames_.clear();
    LbConcepts.EndUpdate();
}

// Rebuilds the names of the current category and selects an item. Without a category database it
// returns with listValid_ unchanged, so a stale list is tried again at the next occasion.
void TDlgChooseConcept::FillConceptList()
{
    TCategoryDB* db = CatView.CategoryDB();
    if (!db) {
        BtnFind.SetEnabled(false);
        return;
    }
    {
        CWaitCursor wait;
        LbConcepts.BeginUpdate();
        LbConcepts.Clear();
        listNames_.clear();
        TCategory* category = currCategory_ ? currCategory_ : &db->Root();
        // The root includes its subcategories regardless of the check box.
        listNames_ = BuildConceptNameList(category, IncludeSubcategories() || category == &db->Root(),
                                          sources(normalMode_));
        std::vector<TListBox::TNewItem> items;
        // The text goes into the item, but the record is passed as a bare pointer; listNames_ must
        // keep it until the next clearing.
        items.reserve(listNames_.size());
        for (TConceptName& n : listNames_)
            items.push_back({n.Text, n.Rec.get()});
        LbConcepts.AddObjects(std::move(items));
        LbConcepts.EndUpdate();
        BtnFind.SetEnabled(true);
    }
    if (LbConcepts.Count() == 0) {
        LbConcepts.SetItemIndex(-1);
    } else if (EdtConcept.Text().IsEmpty()) {
        SelectListIndex(LbConcepts, 0);
    } else {
        std::int32_t cc = 0;
        // A typed text that no item begins with falls back to the first item, so a filled list
        // does not stay without a selection.
        if (FindItemStartingWith(LbConcepts, EdtConcept.Text(), cc) < 0)
            SelectListIndex(LbConcepts, 0);
    }
    listValid_ = true;
    LbConceptsClick();
}

// Takes concept, synonym and name index over from the selected record. It is also called directly
// after code has moved the selection. With nothing selected, cc_ keeps its value and only the
// display falls back.
void TDlgChooseConcept::LbConceptsClick()
{
    const int i = LbConcepts.ItemIndex();
    const auto* rec = i >= 0 ? dynamic_cast<const TCcRec*>(LbConcepts.Objects(i)) : nullptr;
    if (rec) {
        cc_ = rec->Cc;
        syn_ = rec->Syn;
        // Under strict names a negative index is a mark on the record: -3 gives name index 3 and
        // shows synonym 1 instead of the record's own synonym.
        if (manager_.StrictNames() && rec->NameIndex < 0) {
            nameIndex_ = std::abs(rec->NameIndex);
            ShowSynonym(1);
        } else {
            nameIndex_ = rec->NameIndex;
            ShowSynonym(syn_);
        }
    } else {
        ShowSynonym(0);
    }
    repaintPreview();
}

// Updates the count, the buttons and the label, but does not repaint; callers that need the
// picture call repaintPreview themselves.
void TDlgChooseConcept::ShowSynonym(std::int32_t syn)
{
    synCount_ = 1;
    if (auto* v = dynamic_cast<TVocabulary*>(currDB_); v && cc_ != 0)
        synCount_ = v->HasCC(cc_);
    // Of three synonyms, 5 becomes 3 and 0 becomes 1. The lower bound is applied last, so syn_ is
    // at least 1 even when the database answers a count of 0.
    syn_ = std::max(std::min(syn, synCount_), 1);
    const bool several = synCount_ > 1;
    BtnShowNextSyn.SetEnabled(several);
    BtnShowPrevSyn.SetEnabled(several);
    LblSynonyms.SetEnabled(several);
    CString label = CString::Format("%d / %d", syn_, synCount_);
    // Once the codes have been switched on, the label keeps them, even after the list has gone
    // back to names only.
    if (showCodesUsed_)
        label = CString::Format("Cc:Syn = %d:%d  -  ", cc_, syn_) + label;
    LblSynonyms.SetCaption(label);
}

// Wraps around: after 3 / 3 comes 1 / 3. False when there is a single synonym, so that the key
// handlers can report the key as not used.
bool TDlgChooseConcept::NextSynonym()
{
    if (!BtnShowNextSyn.Enabled())
        return false;
    ShowSynonym(syn_ >= synCount_ ? 1 : syn_ + 1);
    repaintPreview();
    return true;
}

bool TDlgChooseConcept::PreviousSynonym()
{
    if (!BtnShowPrevSyn.Enabled())
        return false;
    ShowSynonym(syn_ <= 1 ? synCount_ : syn_ - 1);
    repaintPreview();
    return true;
}

// The codes are part of the item texts, so the list has to be built again, and the position of a
// running search no longer applies.
void TDlgChooseConcept::ToggleCodes()
{
    showCodesUsed_ = true;
    showCodes_ = !showCodes_;
    clearSearch();
    requestRefill(true);
    LbConceptsClick();
}

void TDlgChooseConcept::repaintPreview() { PbPreview.Invalidate(); }

// Paints a framed background and in it the current synonym. An empty list, no open database or a
// concept without a symbol leaves the frame empty; a cross appears only when drawing was tried and
// failed.
void TDlgChooseConcept::DrawPreview(TCanvas& canvas, int width, int height)
{
    canvas.Brush = TBrush{0xFFFFFF, TBrushStyle::bsSolid};
    canvas.Pen = TPen{0, 1, TPenStyle::psSolid};
    canvas.Rectangle(0, 0, width, height);
    bool drawn = true;
    try {
        if (LbConcepts.Count() > 0 && currDB_ && manager_.SynonymCount(currDB_->ID, cc_) > 0) {
            // One pixel inside the frame on all sides, so that the symbol does not cover it.
            TRect target{1, 1, width - 2, height - 2};
            // Dialect translation works on copies; the selection must keep the numbers of the
            // chosen database, which Execute returns.
            std::int32_t id = currDB_->ID, cc = cc_, syn = syn_;
            manager_.TranslateDialect(id, cc, syn);
            // Bliss symbols stand in a box twice as wide as it is high.
            if (id == kBlissDatabaseId)
                target = FitAspectRect(target, target.Width(), target.Width() / 2);
            TModifiers modifiers;
            // Set by Execute from the flag efPreviewBlackWhite.
            if (previewModifier_)
                modifiers.Include(5);
            drawn = manager_.DrawConcept(canvas, target, id, cc, syn, modifiers, nullptr, 2);
        }
    } catch (const std::exception&) {
        drawn = false;
    }
    if (!drawn) {
        canvas.Pen = TPen{0x0000FF, 3, TPenStyle::psSolid};
        canvas.MoveTo(3, 3);
        canvas.LineTo(width - 4, height - 4);
        canvas.MoveTo(3, height - 4);
        canvas.LineTo(width - 4, 3);
    }
}

void TDlgChooseConcept::enableFindButtons(bool enabled)
{
    BtnFindNext.SetEnabled(enabled);
    BtnFindPrev.SetEnabled(enabled);
}

// The find buttons go off together with the criteria, so that they cannot repeat a search that no
// longer exists.
void TDlgChooseConcept::clearSearch()
{
    searchData_.Reset();
    enableFindButtons(false);
}

// The reset comes first, as it would wipe the new criteria. An empty text therefore ends the old
// search and starts none.
void TDlgChooseConcept::StartSearch(const CString& text, bool wholeWord, bool matchCase)
{
    clearSearch();
    searchData_.SetCaseSensitive(matchCase);
    searchData_.WholeWord = wholeWord;
    searchData_.SetText(text);
    enableFindButtons(!text.IsEmpty());
    if (BtnFindNext.Enabled())
        search(true);
}

// FindNext walks the categories by selecting them in the tree and needs the list refilled at once.
// requestRefill does that only while executing_ is set, so it is raised here, also before the
// dialog is shown, and put back afterwards.
void TDlgChooseConcept::search(bool forward)
{
    const bool was = executing_;
    executing_ = true;
    const bool found = FindNext(searchData_, LbConcepts, CatView, sources(normalMode_), forward, cc_);
    executing_ = was;
    // A full round without a hit switches the find buttons off until a new search starts.
    enableFindButtons(found);
    copySelectionToEdit();
}

void TDlgChooseConcept::copySelectionToEdit()
{
    const int i = LbConcepts.ItemIndex();
    EdtConcept.SetText(i >= 0 ? LbConcepts.Items(i) : CString());
}

// The look-up moves the selection; the concept it returns is not used, because LbConceptsClick
// reads it from the selected record together with synonym and name index.
void TDlgChooseConcept::EdtConceptChange()
{
    std::int32_t cc = 0;
    IncrementalFind(LbConcepts, EdtConcept.Text(), cc);
    LbConceptsClick();
}

bool TDlgChooseConcept::EdtConceptKeyDown(unsigned short key, TShiftState shift)
{
    const int i = LbConcepts.ItemIndex();
    switch (key) {
    case VK_ESCAPE:
        Close(mrCancel);
        return true;
    case VK_UP:
    case VK_DOWN: {
        // With nothing selected i is -1: Down then goes to item 0, while Up gives -2 and is
        // refused. At either end the selection stays, but the focus still moves to the list.
        const int next = key == VK_UP ? i - 1 : i + 1;
        if (next >= 0 && next < LbConcepts.Count())
            SelectListIndex(LbConcepts, next);
        LbConcepts.SetFocus();
        LbConceptsClick();
        return true;
    }
    // F2 steps to the previous synonym and F3 to the next.
    case VK_F1 + 1:
        return PreviousSynonym();
    case VK_F1 + 2:
        return NextSynonym();
    default:
        return false;
    }
}

bool TDlgChooseConcept::LbConceptsKeyPress(char key)
{
    // Swallowed here, so they do not start a new text; on release FormKeyUp uses the plus and
    // minus of the numeric pad to step through the synonyms.
    if (key == '+' || key == '-')
        return true;
    EdtConcept.SetFocus();
    // Typing in the list starts a new text in the edit box, with the caret behind it so that the
    // next character is added. The cast matters: as a signed char, a letter above 127 would be
    // negative and fail the test. A space or control character just empties the text.
    if (static_cast<unsigned char>(key) > ' ') {
        EdtConcept.SetText(CString(key, 1));
        EdtConcept.SetCaretAtEnd();
        EdtConceptChange();
    } else {
        EdtConcept.SetText(CString());
    }
    return true;
}

bool TDlgChooseConcept::FormKeyDown(unsigned short key, TShiftState shift)
{
    // F5 to F7 step forwards, with Shift backwards. With other modifiers the keys are left alone.
    if (key >= VK_F1 + 4 && key <= VK_F1 + 6) {
        if (shift == 0)
            return NextSynonym();
        if (shift == ssShift)
            return PreviousSynonym();
    }
    // One toggle per press, wherever the focus is.
    if (key == 'N' && shift == ssCtrl) {
        ToggleCodes();
        return true;
    }
    return false;
}

bool TDlgChooseConcept::FormKeyUp(unsigned short key, TShiftState)
{
    // In the edit box plus and minus are text, and the tree keeps them for itself.
    if (CatView.Focused() || EdtConcept.Focused())
        return false;
    if (key == VK_ADD)
        return NextSynonym();
    if (key == VK_SUBTRACT)
        return PreviousSynonym();
    return false;
}

// The database is opened before the tree is rebuilt, because the filter works from currDB_. The
// concept is cleared, as it was chosen in the previous database.
void TDlgChooseConcept::CbRepresentationChange()
{
    if (CbRepresentation.ItemIndex() < 0)
        return;
    {
        CWaitCursor wait;
        openSelectedDatabase();
        cc_ = 0;
        updateCategories();
        requestRefill(true);
        LoadPrivateDatabases();
    }
    showSignSelection();
    EdtConcept.SetText(CString());
    repaintPreview();
}

void TDlgChooseConcept::showSignSelection()
{
    BtnSignSel.SetVisible(normalMode_ && currDB_ && currDB_->PropertySelection);
}

// In normal mode this takes the selected item. In editing mode a typed name that the selected item
// does not begin with leads first to concepts of that name elsewhere and then to making a new one.
// Typing "hui" with "huis" selected counts as choosing "huis".
void TDlgChooseConcept::BtnOKClick()
{
    const CString text = TrimTabsAndSpaces(EdtConcept.Text());
    const int i = LbConcepts.ItemIndex();
    if (!normalMode_ && !text.IsEmpty() && !(i >= 0 && beginsWith(LbConcepts.Items(i), text))) {
        // A name that no entry here begins with: a concept elsewhere, or a new one.
        const TConceptNameList names = allConceptNames();
        const auto alike = namedAlike(names, text);
        const bool accepted = alike.first != alike.second && offerExistingConcepts(names, alike, text);
        if (!accepted) {
            // Showing the existing concepts moves the category and the selection; the name is put
            // back because AddNewConcept reads it from the edit box.
            EdtConcept.SetText(text);
            if (!AddNewConcept(false))
                return;  // the dialog stays open
        }
    }
    // Execute clears currCategory_ at the start of an editing run, so AddNewConcept falls back on
    // this key for a category to add to.
    if (!normalMode_ && currCategory_)
        lastCategoryKey_ = currCategory_->GetKey();
    // LbConceptsClick returns to the synonym of the list record. One reached with the synonym
    // buttons is remembered here and restored if the concept has that many.
    const std::int32_t shown = syn_;
    copySelectionToEdit();
    LbConceptsClick();
    if (shown <= synCount_)
        ShowSynonym(shown);
    Close(mrOk);
}

// Covers the whole category database without filter or codes, so that a typed name is compared
// with plain names. The sort uses the same comparison as namedAlike, whose binary search depends
// on it. The result owns its records and must live as long as they are used.
TConceptNameList TDlgChooseConcept::allConceptNames() const
{
    TCategoryDB* db = CatView.CategoryDB();
    if (!db)
        return {};
    TNameListSources s = sources(false);
    s.ShowCodes = false;
    TConceptNameList names = BuildConceptNameList(&db->Root(), true, s);
    std::stable_sort(names.begin(), names.end(), [](const TConceptName& a, const TConceptName& b) {
        return TListBox::CompareItems(a.Text, b.Text) < 0;
    });
    return names;
}

// Gives the matches as a half-open range of indexes: "huis" in boom, huis, huis, kat gives 1 and
// 3. Equal ends mean no match. The names must be sorted by CompareItems.
std::pair<size_t, size_t> TDlgChooseConcept::namedAlike(const TConceptNameList& names, const CString& text)
{
    // equal_range compares in both directions, text with entry and entry with text; the type of
    // the first argument tells which one it is.
    const auto range = std::equal_range(names.begin(), names.end(), text, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, CString>)
            return TListBox::CompareItems(a, b.Text) < 0;
        else
            return TListBox::CompareItems(a.Text, b) < 0;
    });
    return {static_cast<size_t>(range.first - names.begin()), static_cast<size_t>(range.second - names.begin())};
}

// Goes through the tree, so that tree and list agree. The root with its empty key, a null category
// or one the tree cannot select is set directly.
void TDlgChooseConcept::selectCategory(TCategory* category)
{
    if (!category || category->GetKey().IsEmpty() || !CatView.SelectCategoryByKey(category->GetKey()))
        SetCategory(category);
}

// Shows each concept of that name in turn, in the first category that holds
// it, and asks whether the symbol goes to it; true when the user took one.
bool TDlgChooseConcept::offerExistingConcepts(const TConceptNameList& names, std::pair<size_t, size_t> alike,
                                              const CString& text)
{
    // Restored when the user declines all of them, since showing each concept moves the tree.
    TCategory* kept = currCategory_;
    const CString question = utf8("Er zijn reeds één of meerdere concepten met de naam ") + quoted(text) +
                             utf8(" in andere categorieën./r/rWilt u de zoek resultaten zien?");
    if (AskYesNo(lineBreaks(question))) {
        TCategoryDB* db = CatView.CategoryDB();
        for (size_t k = alike.first; db && k < alike.second; ++k) {
            const TCcRec& rec = *names[k].Rec;
            const std::vector<TCategory*> holders = db->FindCategoriesOfCC(rec.Cc);
            // A concept that no category holds is shown under the root.
            TCategory* where = holders.empty() ? &db->Root() : holders.front();
            selectCategory(where);
            for (int i = 0; i < LbConcepts.Count(); ++i) {
                const auto* r = dynamic_cast<const TCcRec*>(LbConcepts.Objects(i));
                // The concept number alone is not enough, because one concept can stand in the
                // list with several names and synonyms.
                if (r && r->Cc == rec.Cc && r->Syn == rec.Syn && LbConcepts.Items(i).EqualsNoCase(text)) {
                    SelectListIndex(LbConcepts, i);
                    break;
                }
            }
            // Makes the concept current and repaints the preview before the question about it is
            // asked.
            LbConceptsClick();
            CString texts;
            manager_.ConceptTexts(wrdDB_, rec.Cc, texts);
            const CString found = utf8("Het concept/r") + quoted(texts) + utf8("/rgevonden in de categorie/r") +
                                  quoted(where->GetDisplayName()) + utf8("./r/rSymbool aan dit concept toevoegen?");
            if (AskYesNo(lineBreaks(found)))
                return true;
        }
    }
    selectCategory(kept);
    return false;
}

// True when nothing is left unsaved, also when there was nothing to save. Databases that are
// absent or unchanged are skipped.
bool TDlgChooseConcept::savePrivateDatabases()
{
    bool saved = true;
    for (TDatabase* db : {static_cast<TDatabase*>(privateNamesDB_.get()), static_cast<TDatabase*>(privateCategoryDB_.get())}) {
        if (!db || !db->Modified())
            continue;
        // The private folder of a new user does not exist yet.
        if (auto path = ResolvePath(db->FileName())) {
            // With the error code this call does not throw when the folder cannot be made; the
            // result of Save decides.
            std::error_code ec;
            std::filesystem::create_directories(path->parent_path(), ec);
        }
        // Written under this user's lock; another user's lock leaves it unsaved, and Save says so.
        db->EnterEditMode();
        // Save stands on the left, so the second file is still written when the first one failed.
        saved = db->Save() && saved;
    }
    return saved;
}

// Opens the two files that belong to a private representation and leaves both pointers null for
// any other; AddNewConcept and BtnAddCatClick test these pointers to refuse additions. Additions
// that were not saved are lost here, so those two save before they call it.
void TDlgChooseConcept::LoadPrivateDatabases()
{
    // The files of the database shown before must not take this one's additions.
    privateNamesDB_.reset();
    privateCategoryDB_.reset();
    const int i = CbRepresentation.ItemIndex();
    const TDBInfo* info = i >= 0 ? manager_.FindDBInfo(static_cast<std::int32_t>(CbRepresentation.Objects(i))) : nullptr;
    if (!info || !info->isPrivate)
        return;
    // A database named "Own" has its additions in "Own.Names" and "Own.cat" in the private folder.
    const CString base = manager_.Ini().GetPrivatePath() + info->GetName();
    // Read without the lock; files that do not exist yet are empty lists, made on the first addition.
    auto names = std::make_unique<TNamesDB>();
    names->CreateFromFile(base + ".Names");
    names->KeepPrivateCodes = true;  // the private codes are what this file holds
    names->SetNoWarnings(true);
    names->TDwFileIO::Open(false);
    auto categories = TCategoryDB::CreateFromFileName(base + ".cat");
    categories->SetNoWarnings(true);
    categories->TDwFileIO::Open(false);
    // Handed over only when both files are open, so an exception above leaves neither of them
    // instead of one.
    privateNamesDB_ = std::move(names);
    privateCategoryDB_ = std::move(categories);
}

void TDlgChooseConcept::BtnLanguageClick()
{
    if (!languageDialog_)
        languageDialog_ = std::make_unique<TDlgSelectLangDB>(manager_);
    if (buttonImagesRemoved_)
        RemoveBtnImages(languageDialog_->Buttons());
    std::uint16_t language = manager_.GetLanguage();
    // An empty language list answers 0, which is no language to switch to.
    if (languageDialog_->Execute(language) && language != 0)
        SetLanguage(language);
}

// True only when the concept has been made, both files are saved and the lists are rebuilt. With
// askName the name is asked for even if one is typed; BtnOKClick passes false and uses the typed
// name as it is.
bool TDlgChooseConcept::AddNewConcept(bool askName)
{
    if (!privateNamesDB_ || !privateCategoryDB_) {
        // Only a private database has names and categories of its own to add to.
        ShowMessageDialog("Cannot save new concept in a standard database", TMsgDlgType::mtInformation, MB_OK);
        return false;
    }
    try {
        TCategoryDB* shared = manager_.CategoryDB();
        if (!currCategory_) {
            // The category selected in the tree comes first, then the one used at the last OK.
            TCategory* category = CatView.SelectedCategory();
            if (!category && shared)
                category = shared->FindCategory(lastCategoryKey_);
            if (!category)
                throw EDwError("Geen categorie geselecteerd");
            selectCategory(category);
        }
        // The root takes no concepts of its own, so the last used category is tried in its place.
        // The test is repeated after it, because there may be none.
        if (currCategory_->GetKey().IsEmpty()) {
            if (TCategory* last = shared ? shared->FindCategory(lastCategoryKey_) : nullptr; last && last != currCategory_)
                selectCategory(last);
            if (!currCategory_ || currCategory_->GetKey().IsEmpty())
                throw EDwError("Kan geen concepten in hoofdcategorie maken");
        }
        TCategory& category = *currCategory_;
        // Copied, because updateCategories below may replace the category objects while key and
        // name are still needed.
        const CString key = category.GetKey();
        const CString categoryName = category.GetDisplayName();
        CString name = TrimTabsAndSpaces(EdtConcept.Text());
        if (askName || name.IsEmpty()) {
            CString answer = name;
            if (!InputQuery(utf8("Concept maken"), utf8("Nieuw concept voor categorie ") + quoted(categoryName), answer))
                return false;
            name = TrimTabsAndSpaces(answer);
            if (name.IsEmpty())
                throw EDwError("Geen concept geselecteerd");
        }
        CString question = utf8("Weet u zeker dat u een nieuw concept/r ") + quoted(name) + utf8("/rin categorie/r ") +
                           quoted(categoryName) +
                           utf8("/rwilt maken?/r/rLET OP:  U kunt geen bestaand concept naar een andere categorie "
                                "verplaatsen!");
        const TConceptNameList names = allConceptNames();
        const auto alike = namedAlike(names, name);
        if (alike.first != alike.second) {
            question += utf8("/r/rOPMERKING: Een ander concept met dezelfde naam is reeds aanwezig in de volgende "
                             "categorieën");
            // The names list has to stay alive through this loop, as the records belong to it.
            for (size_t k = alike.first; k < alike.second; ++k)
                for (TCategory* holder : CatView.CategoryDB()->FindCategoriesOfCC(names[k].Rec->Cc))
                    question += "/r " + quoted(holder->GetDisplayName());
        }
        if (!AskYesNo(lineBreaks(question)))
            return false;

        // The private file holds only the user's own additions, so a category from the shared
        // database must be entered there before a concept can go into it.
        if (!privateCategoryDB_->FindCategory(key))
            privateCategoryDB_->AddCategory(key, categoryName, false);
        // The manager shows why when it made nothing.
        const std::int32_t code = manager_.AddPrivateConcept(*privateNamesDB_, *privateCategoryDB_, key, name);
        if (code == 0)
            return false;
        // An addition that did not reach its files stays open here, so the next save writes it too.
        if (!savePrivateDatabases())
            return false;
        // The additions are read back from the saved files before the tree and the list are built
        // again.
        LoadPrivateDatabases();
        updateCategories();
        CatView.SetFocus();
        CatView.SelectCategoryByKey(key);
        EdtConcept.SetText(name);
        EdtConcept.SetFocus();
        EdtConceptChange();
        // Another concept of the same name may come first in the list; the new one is meant.
        for (int i = 0; i < LbConcepts.Count(); ++i) {
            const auto* r = dynamic_cast<const TCcRec*>(LbConcepts.Objects(i));
            if (r && r->Cc == code) {
                SelectListIndex(LbConcepts, i);
                LbConceptsClick();
                break;
            }
        }
        return true;
    } catch (const std::exception& e) {
        ShowMessageDialog(e.what(), TMsgDlgType::mtError, MB_OK);
        return false;
    }
}

// Adds a category below the selected one. newKey stays empty when the user cancels or an error
// occurs, and then nothing new is selected at the end.
void TDlgChooseConcept::BtnAddCatClick()
{
    if (!privateCategoryDB_) {
        ShowMessageDialog("Cannot save new concept in a standard database", TMsgDlgType::mtInformation, MB_OK);
        return;
    }
    CString newKey;
    try {
        TCategory* parent = CatView.SelectedCategory();
        if (!parent)
            throw EDwError("Geen categorie geselecteerd");
        const CString parentName = parent->GetDisplayName();
        CString answer = parentName;
        if (InputQuery(utf8("Categorie maken") + parentName, utf8("Categorienaam"), answer)) {
            const CString name = TrimTabsAndSpaces(answer);
            if (name.IsEmpty())
                throw EDwError("Geef naam voor categorie");
            manager_.AddPrivateCategory(*privateCategoryDB_, parent->GetKey(), name, false, newKey);
            if (!newKey.IsEmpty())
                savePrivateDatabases();
        }
    } catch (const std::exception& e) {
        ShowMessageDialog(e.what(), TMsgDlgType::mtError, MB_OK);
    }
    // Additions that did not reach their files are kept here, so the next save writes them too.
    const bool unsaved = (privateCategoryDB_ && privateCategoryDB_->Modified()) ||
                         (privateNamesDB_ && privateNamesDB_->Modified());
    if (!unsaved)
        LoadPrivateDatabases();
    updateCategories();
    CatView.UpdateFromDatabase();
    // Only now does the rebuilt tree have the new category.
    if (!newKey.IsEmpty())
        CatView.SelectCategoryByKey(newKey);
}

// Makes sure a representation is chosen, then allows filling and catches up on a refill that was
// only marked before.
void TDlgChooseConcept::FormActivate()
{
    if (CbRepresentation.ItemIndex() < 0 && CbRepresentation.Count() > 0) {
        CbRepresentation.SetItemIndex(0);
        CbRepresentationChange();
    }
    EdtConcept.SetFocus();
    // A single character is treated as the start of a name: with the caret behind it, the next key
    // adds to it.
    if (EdtConcept.Text().GetLength() == 1)
        EdtConcept.SetCaretAtEnd();
    executing_ = true;
    if (!listValid_)
        FillConceptList();
}

// Runs one selection. The parameters are both the starting values and the result, and they change
// only when true is returned. efEditing switches to editing mode, and efResolveOnly answers from
// the look-up without showing the dialog.
bool TDlgChooseConcept::Execute(std::int32_t& cc, std::int32_t& syn, unsigned flags, int vocabularyFamily,
                                CString& text, std::int32_t& databaseId, std::int32_t& nameIndex)
{
    previewModifier_ = (flags & efPreviewBlackWhite) != 0;
    const bool normal = (flags & efEditing) == 0;
    const bool merge = (flags & efNoPrivateData) == 0;
    // Mode and merging decide how the database is opened and which tree is shown, so a change in
    // either makes InitSelection open everything again.
    const bool changed = (flags & efReloadRepresentations) != 0 || normal != normalMode_ || merge != mergePrivateData_;
    normalMode_ = normal;
    mergePrivateData_ = merge;
    if (vocabularyFamily != vocabularyFamily_) {
        vocabularyFamily_ = vocabularyFamily;
        FillRepresentations();
        // Drawable symbols have a preview, sounds have a play button.
        PbPreview.SetVisible(vocabularyFamily_ == vfDrawable);
        BtnPlay.SetVisible(vocabularyFamily_ == vfSound);
    }
    if (!normalMode_)
        currCategory_ = nullptr;
    InitSelection(cc, changed, text, databaseId, nameIndex);
    // Set after InitSelection, so that its refill requests outside a look-up only mark the list,
    // which is then filled once below.
    executing_ = true;
    if (!listValid_)
        FillConceptList();
    LbConceptsClick();

    bool result = false;
    if (flags & efResolveOnly) {
        const int i = LbConcepts.ItemIndex();
        // Without a text a known concept number is enough. With one, the selected item must begin
        // with it: "hu" resolves to "huis", while a fallback to some other item does not count.
        result = text.IsEmpty() ? cc_ != 0 : i >= 0 && beginsWith(LbConcepts.Items(i), text);
    } else {
        BtnAddCC.SetVisible(!normalMode_);
        BtnAddCat.SetVisible(!normalMode_);
        showSignSelection();
        ChbIncludeSub.SetVisible(normalMode_);
        ChbHideEmptyCat.SetVisible(normalMode_);
        ChbRememberCat.SetVisible(normalMode_);
        result = ShowModal() == mrOk;
    }
    // From here on changes only mark the list as stale until the next run.
    executing_ = false;
    // A run that ends without a chosen entry leaves the caller's values alone.
    const int i = LbConcepts.ItemIndex();
    if (!result || i < 0)
        return false;
    cc = cc_;
    syn = syn_;
    nameIndex = nameIndex_;
    databaseId = currDB_ ? currDB_->ID : 0;
    text = TrimTabsAndSpaces(LbConcepts.Items(i));
    return true;
}

}  // namespace vesk::glarvin
