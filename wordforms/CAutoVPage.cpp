#include "wordforms/CAutoVPage.h"

#include "platform/ui/Controls.h"
#include "wordforms/VennikResources.h"

using vesk::CString;
using namespace vennik_ids;

CAutoVPage::CAutoVPage(unsigned templateId, char letter, std::vector<Field> fields)
    : CPropertyPage(templateId), letter_(letter), fields_(std::move(fields))
{
}

void CAutoVPage::Clear()
{
    for (const Field& f : fields_)
        SetDlgItemText(f.id, CString());
}

void CAutoVPage::SetEnabled(bool on)
{
    if (!on)
        Clear();
    EnableWindow(on ? TRUE : FALSE);
}

void CAutoVPage::Show(const CString& type, const CVvData::Forms& forms)
{
    for (const Field& f : fields_)
        SetDlgItemText(f.id, forms[static_cast<size_t>(f.form)]);
}

bool CAutoVPage::Read(CVvData::Forms& forms, char& letter) const
{
    forms.fill(CString());
    for (const Field& f : fields_) {
        CString text = GetDlgItemText(f.id);
        text.Trim(" ");
        if (f.required && text.IsEmpty())
            return false;
        forms[static_cast<size_t>(f.form)] = text;
    }
    letter = letter_;
    return true;
}

// --- verbs

CAutoVPropWw::CAutoVPropWw()
    : CAutoVPage(IDD_WERKWOORD, 'W',
                 {{IDC_WW_IK, 0, true}, {IDC_WW_JIJ, 1, true}, {IDC_WW_HIJ, 2, true}, {IDC_WW_WIJ, 3, true},
                  {IDC_WW_VT_IK, 4, true}, {IDC_WW_VT_WIJ, 5, true}, {IDC_WW_DEELWOORD, 6, true}})
{
}

vesk::BOOL CAutoVPropWw::OnInitDialog()
{
    CAutoVPage::OnInitDialog();
    MapNotify(IDC_WW_ZIJN, vesk::BN_CLICKED, [this] { ChooseHebben(false); });
    MapNotify(IDC_WW_HEBBEN, vesk::BN_CLICKED, [this] { ChooseHebben(true); });
    Clear();
    return TRUE;
}

void CAutoVPropWw::ChooseHebben(bool hebben)
{
    if (vesk::CButton* b = GetButton(IDC_WW_ZIJN))
        b->SetCheck(hebben ? 0 : 1);
    if (vesk::CButton* b = GetButton(IDC_WW_HEBBEN))
        b->SetCheck(hebben ? 1 : 0);
    SetDlgItemText(IDC_WW_HULP_LABEL, hebben ? "Wij hebben" : "Wij zijn");
}

void CAutoVPropWw::Clear()
{
    CAutoVPage::Clear();
    ChooseHebben(false);
}

void CAutoVPropWw::Show(const CString& type, const CVvData::Forms& forms)
{
    CAutoVPage::Show(type, forms);
    ChooseHebben(forms[7].EqualsNoCase("H"));
}

bool CAutoVPropWw::Read(CVvData::Forms& forms, char& letter) const
{
    if (!CAutoVPage::Read(forms, letter))
        return false;
    const vesk::CButton* hebben = GetButton(IDC_WW_HEBBEN);
    forms[7] = hebben && hebben->GetCheck() ? "H" : "Z";
    return true;
}

// --- personal pronouns

CAutoVPropPvnw::CAutoVPropPvnw() : CAutoVPage(IDD_PERSVNW, 'p', {{IDC_PV_WOORD, 0, true}}) {}

vesk::BOOL CAutoVPropPvnw::OnInitDialog()
{
    CAutoVPage::OnInitDialog();
    if (vesk::CListBox* l = GetListBox(IDC_PV_SOORT)) {
        l->ResetContent();
        for (const char* s : {"1e persoon", "2e persoon", "3e persoon"})
            l->AddString(s);
    }
    Clear();
    return TRUE;
}

void CAutoVPropPvnw::Clear()
{
    CAutoVPage::Clear();
    if (vesk::CListBox* l = GetListBox(IDC_PV_SOORT)) {
        l->SetSel(-1, FALSE);
        l->SetSel(0, TRUE);
        l->SetCaretIndex(0);
    }
    if (vesk::CButton* b = GetButton(IDC_PV_ENKELVOUD))
        b->SetCheck(1);
    if (vesk::CButton* b = GetButton(IDC_PV_MEERVOUD))
        b->SetCheck(0);
}

void CAutoVPropPvnw::Show(const CString& type, const CVvData::Forms& forms)
{
    CAutoVPage::Show(type, forms);
    const bool plural = type.GetAt(0) == 'P';
    if (vesk::CButton* b = GetButton(IDC_PV_ENKELVOUD))
        b->SetCheck(plural ? 0 : 1);
    if (vesk::CButton* b = GetButton(IDC_PV_MEERVOUD))
        b->SetCheck(plural ? 1 : 0);
    if (vesk::CListBox* l = GetListBox(IDC_PV_SOORT)) {
        const int person = forms[1].GetAt(0) - '1';
        l->SetSel(-1, FALSE);
        if (person >= 0 && person < l->GetCount()) {
            l->SetSel(person, TRUE);
            l->SetCaretIndex(person);
        }
    }
}

bool CAutoVPropPvnw::Read(CVvData::Forms& forms, char& letter) const
{
    if (!CAutoVPage::Read(forms, letter))
        return false;
    const vesk::CListBox* l = GetListBox(IDC_PV_SOORT);
    // The person is the item the caret is on, as the user last touched it.
    int caret = l ? l->GetCaretIndex() : 0;
    if (caret < 0 || caret > 2)
        caret = 0;
    forms[1] = CString(static_cast<char>('1' + caret), 1);
    const vesk::CButton* plural = GetButton(IDC_PV_MEERVOUD);
    letter = plural && plural->GetCheck() ? 'P' : 'p';
    return true;
}

// --- the other three

CAutoVPropZnw::CAutoVPropZnw()
    : CAutoVPage(IDD_ZELFSTNW, 'Z', {{IDC_ZN_ENKELVOUD, 0, true}, {IDC_ZN_MEERVOUD, 1, true}, {IDC_ZN_VERKLEIN, 2, false}})
{
}

CAutoVPropBw::CAutoVPropBw() : CAutoVPage(IDD_BIJVNW, 'B', {{IDC_BN_BIJWOORD, 0, true}, {IDC_BN_UITGANG, 1, true}}) {}

CAutoVPropDivers::CAutoVPropDivers() : CAutoVPage(IDD_ONBEPAALD, 'O', {{IDC_ON_WOORD, 0, true}}) {}
