#include "wordforms/CAutoVPropSheet.h"

#include "platform/base/MessageBox.h"
#include "wordforms/Vennik.h"
#include "wordforms/VennikResources.h"

using vesk::CString;
using namespace vennik_ids;

// --- CAutoVList

void CAutoVList::AddWord(CString word, char letter)
{
    if (letter != 0) {
        word.Remove('(');
        word.Remove(')');
        word += TypeSuffix(letter);
    }
    if (box_)
        box_->AddString(word);
}

char CAutoVList::SplitSuffix(CString& text)
{
    char letter = 0;
    const int open = text.Find('(');
    if (open >= 0) {
        letter = text.GetAt(open + 1);
        text = text.Left(open);
    }
    text.TrimRight(" ");
    return letter;
}

bool CAutoVList::GetSelectedWord(CString& word, int& index, CString& type) const
{
    const int sel = box_ ? box_->GetCurSel() : -1;
    if (sel < 0) {
        word.Empty();
        index = 0;
        return false;
    }
    word = box_->GetText(sel);
    index = sel;
    const char letter = SplitSuffix(word);
    if (letter != 0)
        type = CString(letter, 1);
    return true;
}

// --- CAutoVPropSheet

CAutoVPropSheet::CAutoVPropSheet(CVvData& table, int newOrigin, const CString& caption)
    : CPropertySheet(caption), table_(table), newOrigin_(newOrigin), pages_{&ww_, &pvnw_, &znw_, &bw_, &divers_}
{
    for (CAutoVPage* p : pages_)
        AddPage(p);
}

vesk::BOOL CAutoVPropSheet::OnInitDialog()
{
    // Every page exists from the start, so that modes can reach them all.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);
    SetDlgItemText(vesk::IDOK, "Invoer");
    AddButton(IDC_NIEUW, "Nieuw");
    AddButton(IDC_WIS, "Wis");
    const vesk::DialogControl listControl{IDC_WOORDLIJST, vesk::ControlKind::ListBox, "", 0, 0, 0, 0,
                                          vesk::WS_VSCROLL | vesk::WS_BORDER | vesk::WS_TABSTOP | vesk::LBS_SORT};
    list_.Attach(dynamic_cast<vesk::CListBox*>(AddSideControl(listControl, 170)));
    FillList();
    NeutralMode();
    return TRUE;
}

vesk::BOOL CAutoVPropSheet::OnControlNotify(int id, int code)
{
    if (code == vesk::BN_CLICKED) {
        switch (id) {
        case vesk::IDOK: OnInvoer(); return TRUE;
        case vesk::ID_APPLY_NOW: OnToepassen(); return TRUE;
        case IDC_NIEUW: OnNieuw(); return TRUE;
        case IDC_WIS: OnWis(); return TRUE;
        default: break;
        }
    }
    if (id == IDC_WOORDLIJST && code == vesk::LBN_DBLCLK) {
        CString word, type;
        int index = 0;
        if (list_.GetSelectedWord(word, index, type))
            ShowWord(type.GetAt(0), word);
        return TRUE;
    }
    return CPropertySheet::OnControlNotify(id, code);
}

CAutoVPage* CAutoVPropSheet::PageOf(char letter)
{
    for (CAutoVPage* p : pages_)
        if (p->Holds(letter))
            return p;
    return nullptr;
}

CAutoVPage* CAutoVPropSheet::ActiveWordPage() { return dynamic_cast<CAutoVPage*>(GetActivePage()); }

void CAutoVPropSheet::EnableButton(int id, bool on)
{
    if (vesk::CWnd* b = GetDlgItem(id))
        b->EnableWindow(on ? TRUE : FALSE);
}

void CAutoVPropSheet::FillList()
{
    // Filled afresh after every change, so that a word held twice carries its
    // type text on both items and "Wis" always names one entry.
    if (!list_.Box())
        return;
    list_.Box()->ResetContent();
    for (int i = 0; i < table_.GetCount(); ++i) {
        const CString word = table_.GetWord(i);
        list_.AddWord(word, table_.FindOther(word, i) >= 0 ? table_.GetType(i).GetAt(0) : 0);
    }
}

void CAutoVPropSheet::NeutralMode()
{
    for (CAutoVPage* p : pages_) {
        p->SetEnabled(true);
        p->Clear();
    }
    editIndex_ = -1;
    EnableButton(vesk::IDOK, true);
    EnableButton(vesk::ID_APPLY_NOW, false);
    EnableButton(IDC_NIEUW, false);
    SetDlgItemText(vesk::IDCANCEL, "Annuleren");
}

void CAutoVPropSheet::EditMode()
{
    EnableButton(vesk::IDOK, false);
    EnableButton(vesk::ID_APPLY_NOW, true);
    EnableButton(IDC_NIEUW, true);
}

bool CAutoVPropSheet::ShowWord(char letter, const CString& word)
{
    const int index = table_.Find(letter, word);
    CAutoVPage* page = index >= 0 ? PageOf(table_.GetType(index).GetAt(0)) : nullptr;
    if (!page)
        return false;
    for (CAutoVPage* p : pages_)
        p->SetEnabled(false);
    page->SetEnabled(true);
    SetActivePage(page);
    CVvData::Forms forms;
    for (int j = 0; j < CVvData::kForms; ++j)
        forms[static_cast<size_t>(j)] = table_.GetForm(index, j);
    page->Show(table_.GetType(index), forms);
    editIndex_ = index;
    shownType_ = table_.GetType(index);
    shownWord_ = table_.GetWord(index);
    EditMode();
    return true;
}

bool CAutoVPropSheet::Store(int mode)
{
    CAutoVPage* page = ActiveWordPage();
    CVvData::Forms forms;
    char letter = 0;
    if (!page || !page->Read(forms, letter))
        return false;
    // Words are kept in lower case, so a word typed in capitals is the same word.
    const CString key = (letter == 'W' ? forms[3] : forms[0]).Lower();
    const int existing = table_.Find(letter, key);
    int index = table_.GetCount();
    int origin = newOrigin_;
    if (mode == 0) {
        if (existing >= 0) {
            vesk::AfxMessageBox("Woord is al aanwezig");
            return false;
        }
    } else {
        if (editIndex_ < 0 || table_.GetType(editIndex_) != shownType_ || table_.GetWord(editIndex_) != shownWord_) {
            vesk::AfxMessageBox("Woord niet gevonden");
            return false;
        }
        if (existing >= 0 && existing != editIndex_) {
            vesk::AfxMessageBox("Woord is al aanwezig");
            return false;
        }
        index = editIndex_;
        origin = table_.GetOrigin(index);
    }
    if (!CVvData::FormsAreStorable(forms)) {
        vesk::AfxMessageBox("Een woordvorm mag geen % of stuurtekens bevatten");
        return false;
    }
    // The device keeps a word's record in 200 bytes with its end marker; a
    // longer record would reach it cut off.
    int recordLength = 3;
    for (const CString& f : forms)
        recordLength += f.GetLength() + 1;
    if (recordLength > kMaxRecordLength) {
        vesk::AfxMessageBox(CString::Format("Het woord met zijn vormen is te lang (ten hoogste %d tekens)", kMaxRecordLength));
        return false;
    }
    if (table_.SetEntry(origin, CString(letter, 1) + "!", index, forms) < 0)
        return false;
    FillList();
    return true;
}

void CAutoVPropSheet::OnInvoer()
{
    if (Store(0))
        NeutralMode();
    else
        vesk::AfxMessageBox("Niet ingevoerd, Dubbel of niet alles is ingevuld");
}

void CAutoVPropSheet::OnToepassen()
{
    if (Store(1)) {
        EnableButton(vesk::ID_APPLY_NOW, false);
        EnableButton(IDC_NIEUW, true);
        for (CAutoVPage* p : pages_)
            p->SetEnabled(false);
        editIndex_ = -1;
    } else {
        vesk::AfxMessageBox("Niet alles is ingevuld");
    }
    SetDlgItemText(vesk::IDCANCEL, "Ok");
}

void CAutoVPropSheet::OnNieuw()
{
    NeutralMode();
}

void CAutoVPropSheet::OnWis()
{
    CString word, type;
    int index = 0;
    if (!list_.GetSelectedWord(word, index, type))
        return;
    if (vesk::AfxMessageBox(CString("Het woord: '") + word + "' wissen ?", vesk::MB_YESNO | vesk::MB_ICONQUESTION) != vesk::IDYES)
        return;
    table_.DeleteEntry(type.IsEmpty() ? CString() : type + "!", word);
    FillList();
    OnNieuw();
}

int RunWordEntrySheet(CVvData& table, int newOrigin, const CString& caption)
{
    CAutoVPropSheet sheet(table, newOrigin, caption);
    return sheet.DoModal();
}
