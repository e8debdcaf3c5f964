#pragma once
// The word-entry sheet: one page per word type and, on the right, the list of
// every word. "Invoer" stores a new word, a double click on the list shows a
// word for editing and "Toepassen" stores it back, "Wis" deletes the chosen
// word, "Nieuw" starts over. Every change goes into the table at once.

#include <array>
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"
#include "wordforms/CAutoVPage.h"
#include "wordforms/CVvData.h"

// The word list beside the pages.
class CAutoVList {
public:
    void Attach(vesk::CListBox* box) { box_ = box; }
    vesk::CListBox* Box() const { return box_; }
    // Adds a word; with a letter, with that letter's type text.
    void AddWord(vesk::CString word, char letter);
    // Cuts the type text off an item; returns its letter (0 without one) and
    // leaves the word without trailing blanks.
    static char SplitSuffix(vesk::CString& text);
    // False (index 0, word empty) without a selection. `type` gets the letter
    // only when the item carries a type text.
    bool GetSelectedWord(vesk::CString& word, int& index, vesk::CString& type) const;

private:
    vesk::CListBox* box_ = nullptr;
};

// The five pages, a base of the sheet so that they outlive the sheet's own
// clean-up, which still reaches them.
struct CAutoVPages {
    CAutoVPropWw ww_;
    CAutoVPropPvnw pvnw_;
    CAutoVPropZnw znw_;
    CAutoVPropBw bw_;
    CAutoVPropDivers divers_;
};

class CAutoVPropSheet : private CAutoVPages, public vesk::CPropertySheet {
public:
    // The longest record string the device's 200-byte word record holds.
    static constexpr int kMaxRecordLength = 199;

    CAutoVPropSheet(CVvData& table, int newOrigin, const vesk::CString& caption);

    vesk::BOOL OnInitDialog() override;
    vesk::BOOL OnControlNotify(int id, int code) override;

    // Shows an entry for editing; false when there is none.
    bool ShowWord(char letter, const vesk::CString& word);
    // Stores the active page as a new entry (mode 0) or over the entry shown
    // (mode 1); shows why when refused.
    bool Store(int mode);

    void OnInvoer();
    void OnToepassen();
    void OnNieuw();
    void OnWis();

    CAutoVList& WordList() { return list_; }
    bool InEditMode() const { return editIndex_ >= 0; }

private:
    CAutoVPage* PageOf(char letter);
    CAutoVPage* ActiveWordPage();
    void FillList();
    void NeutralMode();
    void EditMode();
    void EnableButton(int id, bool on);

    CVvData& table_;
    int newOrigin_;
    std::array<CAutoVPage*, 5> pages_;
    CAutoVList list_;
    // The entry being edited, and what it was when shown, so that Apply never
    // stores into another entry than the one the user sees.
    int editIndex_ = -1;
    vesk::CString shownType_;
    vesk::CString shownWord_;
};

// Runs the sheet modally; its result (IDCANCEL when closed).
int RunWordEntrySheet(CVvData& table, int newOrigin, const vesk::CString& caption);
