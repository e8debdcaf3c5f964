/*
 * Lets the user choose what a cell does and turns that choice into the type, value and text of
 * m_vak. Static tables link each radio button to a cell type and a group of fields, and the
 * template, the notifications and the group switching all work from them. OnInitDialog fills the
 * lists first and then unpacks the record into the fields; chooseRadio does the same for a newly
 * chosen type with starting values. Some handlers write m_vak.m_nValue while the user types, other
 * fields reach the record only in OnOK through DoDataExchange. The busy_ flag keeps handlers from
 * reacting to their own corrections, and group_ remembers which group is being left.
 */
#include "editor/views/CSoortVakDlg.h"

#include <array>
#include <optional>
#include <vector>

#include "editor/document/CellType.h"
#include "editor/document/ModuleCommandValue.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/RelayChoice.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CharacterCodes.h"
#include "editor/views/FunctionTable.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {

// Control ids of the value fields. They share one number space with the radio ids in kRadios and
// the literal ids in registerTemplate, so a new one must differ from all of those.
enum : int {
    IDC_SPECIAAL_LIJST = 153,
    IDC_BLAD = 132,
    IDC_HOEK = 467,
    IDC_TEKEN = 136,
    IDC_GEHEUGEN = 434,
    IDC_TEKSTFUNCTIE = 142,
    IDC_COMPUTER = 137,
    IDC_MUIS = 160,
    IDC_PLAATS = 144,
    IDC_IR_MERK = 145,
    IDC_IR_GROEP = 146,
    IDC_IR_NAAM = 147,
    IDC_IR_ONTBREEKT = 551,
    IDC_RELAIS = 155,
    IDC_RELAIS_MODE = 156,
    IDC_ADRES = 441,
    IDC_CODE = 439,
    IDC_MODULE_RELAIS = 151,
    IDC_MODULE_FUNCTIE = 152,
    IDC_SYNTHESIZER = 268,
    IDC_WOORD = 148,
    IDC_WOORDVERVOEGEN = 472,
    IDC_TEKST_WOORDVV = 468,
    IDC_WOORDFUNCTIE = 149,
    IDC_GSM = 150,
    IDC_ALGEMEEN = 269,
};

// The id range handed to CheckRadioButton. Every id in kRadios lies within it; a radio outside it
// would not be cleared when another one is chosen. The edit fields 434, 439 and 441 fall in the
// same range.
constexpr int kFirstRadio = 400, kLastRadio = 443;

// One radio button: its place in the template, the cell type stored when it is chosen, and the
// index into kFunctionGroups of the fields that go with it.
struct Radio {
    int id;
    const char* caption;
    int x, y, cx;
    std::int32_t type;
    int group;  // -1: no fields
};

// In the order of the dialog, with the type each one chooses.
constexpr Radio kRadios[] = {
    {400, "Symbool vak", 12, 14, 60, 0, -1},        {403, "Spreek", 12, 30, 60, 4, -1},
    {423, "Direct spreken", 12, 40, 78, 13, -1},    {411, "Correctie", 12, 60, 60, 3, -1},
    {412, "Correctie regel", 12, 70, 78, 17, -1},   {425, "Samenstellen", 93, 14, 74, 16, -1},
    {427, "Afdrukken", 93, 30, 65, 15, -1},         {433, "Nieuwe pagina", 93, 40, 74, 18, -1},
    {418, "Opslaan", 93, 60, 42, 22, -1},           {419, "Lezen", 93, 70, 60, 21, -1},
    {406, "Ga Terug", 182, 14, 70, 19, -1},         {401, "Volume hoger", 182, 30, 60, 1, -1},
    {402, "Volume lager", 182, 40, 60, 2, -1},      {415, "Sperren", 182, 60, 55, 12, -1},
    {417, "Ga uit", 182, 70, 55, 5, -1},            {429, "Scanstap snel", 262, 30, 67, 23, -1},
    {440, "Scanstap langzaam", 262, 40, 80, 24, -1}, {420, "Speciaal", 12, 99, 45, 31, 0},
    {408, "Bladverwijzer", 12, 114, 60, 6, 1},      {407, "Letter/cijfer/teken", 12, 123, 73, 7, 2},
    {416, "Geheugen", 12, 132, 48, 20, 3},          {410, "Tekst functies", 12, 148, 70, 8, 4},
    {409, "Computer functies", 12, 157, 98, 9, 5},  {421, "Muis functies", 12, 166, 98, 11, 6},
    {413, "Omgeving leer", 12, 183, 70, 10, 7},     {414, "Omgeving bibliotheek", 12, 192, 98, 26, 8},
    {436, "Relais", 12, 207, 70, 25, 9},            {422, "Zav module", 12, 216, 70, 29, 10},
    {435, "Tekst (synthesizer)", 12, 233, 77, 14, 11}, {437, "Tekst (woordvervoeging)", 12, 243, 100, 27, 12},
    {438, "Functie (woordvervoeging)", 12, 253, 100, 28, 13}, {443, "GSM functies", 12, 271, 98, 30, 14},
};

// Indexed by Radio::group, so the order here must match the group numbers in kRadios. The numbers
// 8, 10, 11 and 12 are also written out in showGroup; inserting a group in the middle means
// changing all these places.
const std::vector<int> kFunctionGroups[15] = {
    {IDC_SPECIAAL_LIJST},
    {IDC_BLAD, IDC_HOEK},
    {IDC_TEKEN},
    {IDC_GEHEUGEN},
    {IDC_TEKSTFUNCTIE},
    {IDC_COMPUTER},
    {IDC_MUIS},
    {IDC_PLAATS},
    {IDC_IR_MERK, IDC_IR_GROEP, IDC_IR_NAAM, IDC_IR_ONTBREEKT},
    {IDC_RELAIS, IDC_RELAIS_MODE},
    {IDC_ADRES, IDC_CODE, IDC_MODULE_RELAIS, IDC_MODULE_FUNCTIE},
    {IDC_SYNTHESIZER},
    {IDC_WOORD, IDC_WOORDVERVOEGEN, IDC_TEKST_WOORDVV},
    {IDC_WOORDFUNCTIE},
    {IDC_GSM},
};

// Each type occurs once in kRadios, so the first match is the only one. A type without a button
// gives nullptr, and the dialog then opens with no group shown.
const Radio* radioOfType(std::int32_t type)
{
    for (const Radio& r : kRadios)
        if (r.type == type)
            return &r;
    return nullptr;
}

const Radio* radioOfId(int id)
{
    for (const Radio& r : kRadios)
        if (r.id == id)
            return &r;
    return nullptr;
}

// The list of each type whose value is a row of one table.
struct RowList {
    std::int32_t type;
    int listId;
};
// For these types m_nValue is simply the row number. OnInitDialog selects the stored row through
// this table and chooseRadio selects row 0. A new type of this kind also needs its own case in
// OnOK, which does not read the table.
constexpr RowList kRowLists[] = {
    {8, IDC_TEKSTFUNCTIE}, {9, IDC_COMPUTER}, {10, IDC_PLAATS}, {11, IDC_MUIS},
    {28, IDC_WOORDFUNCTIE}, {30, IDC_GSM},    {31, IDC_SPECIAAL_LIJST},
};

// Builds the dialog template in code. Every constructor calls it, but the static flag makes sure
// the template is added only once.
void registerTemplate()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    DialogTemplate t;
    t.caption = "Soort vak";
    t.cx = 350;
    t.cy = 338;
    auto& c = t.controls;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD field = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    c.push_back({537, ControlKind::GroupBox, "Symbolen", 7, 2, 165, 85});
    c.push_back({538, ControlKind::GroupBox, "Algemeen", 178, 2, 165, 85});
    c.push_back({541, ControlKind::GroupBox, "Speciale functie", 7, 89, 336, 217});
    for (const Radio& r : kRadios)
        c.push_back({r.id, ControlKind::RadioButton, r.caption, r.x, r.y, r.cx, 10, WS_TABSTOP});
    // Adds a control that starts invisible. The fields of all groups are created this way, and
    // showGroup brings up the ones that belong to the chosen type.
    auto hidden = [&c](int id, ControlKind kind, const char* text, int x, int y, int cx, int cy, DWORD style) {
        DialogControl d{id, kind, text, x, y, cx, cy, style};
        d.hidden = true;
        c.push_back(d);
    };
    hidden(IDC_SPECIAAL_LIJST, ControlKind::ComboBox, "", 113, 98, 150, 90, list);
    hidden(IDC_BLAD, ControlKind::Edit, "", 113, 113, 15, 13, field | ES_NUMBER);
    hidden(IDC_HOEK, ControlKind::CheckBox, "Teken hoek verwijzer", 134, 114, 84, 10, WS_TABSTOP);
    hidden(IDC_TEKEN, ControlKind::Edit, "", 113, 122, 15, 13, field);
    hidden(IDC_GEHEUGEN, ControlKind::Edit, "", 113, 131, 15, 13, field);
    hidden(IDC_TEKSTFUNCTIE, ControlKind::ComboBox, "", 113, 147, 150, 119, list);
    hidden(IDC_COMPUTER, ControlKind::ComboBox, "", 113, 156, 150, 109, list);
    hidden(IDC_MUIS, ControlKind::ComboBox, "", 113, 167, 150, 69, list);
    hidden(IDC_PLAATS, ControlKind::ComboBox, "", 113, 182, 150, 99, list);
    hidden(IDC_IR_MERK, ControlKind::ComboBox, "", 113, 191, 65, 88, list);
    hidden(IDC_IR_GROEP, ControlKind::ComboBox, "", 182, 191, 81, 88, list);
    hidden(IDC_IR_NAAM, ControlKind::ComboBox, "", 267, 191, 70, 90, list);
    hidden(IDC_IR_ONTBREEKT, ControlKind::Static, "", 113, 193, 225, 10, 0);
    hidden(IDC_RELAIS, ControlKind::ComboBox, "", 113, 206, 150, 77, list);
    hidden(IDC_RELAIS_MODE, ControlKind::ComboBox, "", 267, 206, 70, 77, list);
    hidden(IDC_ADRES, ControlKind::Edit, "", 113, 215, 29, 13, field);
    hidden(IDC_CODE, ControlKind::Edit, "", 146, 215, 43, 13, field);
    hidden(IDC_MODULE_RELAIS, ControlKind::ComboBox, "", 193, 215, 70, 88, list);
    hidden(IDC_MODULE_FUNCTIE, ControlKind::ComboBox, "", 267, 215, 70, 88, list);
    hidden(IDC_SYNTHESIZER, ControlKind::Edit, "", 113, 232, 150, 12, field);
    // CBS_SORT puts the words in alphabetical order, so a row number here says nothing about the
    // position in Entries(). That is why the word is looked up and exchanged as text and not as an
    // index.
    hidden(IDC_WOORD, ControlKind::ComboBox, "", 113, 242, 150, 90, list | CBS_SORT);
    hidden(IDC_WOORDVERVOEGEN, ControlKind::PushButton, "Woordvervoegen", 267, 242, 70, 12, WS_TABSTOP);
    hidden(IDC_WOORDFUNCTIE, ControlKind::ComboBox, "", 113, 252, 150, 90, list);
    hidden(IDC_TEKST_WOORDVV, ControlKind::CheckBox, "Tekst WoordVv", 267, 254, 70, 9, WS_TABSTOP);
    hidden(IDC_GSM, ControlKind::ComboBox, "", 113, 270, 150, 90, list);
    c.push_back({540, ControlKind::Static, "Tekst algemeen", 22, 287, 60, 12});
    c.push_back({IDC_ALGEMEEN, ControlKind::Edit, "", 113, 287, 150, 12, field});
    c.push_back({IDCANCEL, ControlKind::PushButton, "Annuleren", 244, 323, 50, 13, WS_TABSTOP});
    c.push_back({IDOK, ControlKind::DefPushButton, "OK", 297, 323, 50, 13, WS_TABSTOP});
    AppResources().AddDialog(IDD_SOORT_VAK, t);
}

// Replaces the rows of a list. Emptying it first keeps a second fill from doubling the rows, and
// it also drops the selection, so callers select after filling.
void fill(CComboBox* box, const FunctionTable& table)
{
    if (!box)
        return;
    box->ResetContent();
    for (const CString& row : table.Rows())
        box->AddString(row);
}

void fill(CComboBox* box, const std::vector<CString>& rows)
{
    if (!box)
        return;
    box->ResetContent();
    for (const CString& row : rows)
        box->AddString(row);
}

}  // namespace

// Registers the template and connects the controls to their handlers. Nothing is read from m_vak
// yet, so the caller can still set it between construction and opening the dialog.
CSoortVakDlg::CSoortVakDlg(CWnd* parent) : CDialog(IDD_SOORT_VAK, parent)
{
    registerTemplate();
    RegisterViewStrings();
    for (const Radio& r : kRadios) {
        const int id = r.id;
        // The id is captured by value because the loop variable is gone by the time the button is
        // clicked.
        MapNotify(id, BN_CLICKED, [this, id] { chooseRadio(id); });
    }
    MapNotify(IDC_BLAD, EN_UPDATE, [this] { onSheetField(); });
    MapNotify(IDC_GEHEUGEN, EN_UPDATE, [this] { onMemoryField(); });
    MapNotify(IDC_TEKEN, EN_UPDATE, [this] { onCharacterField(); });
    MapNotify(IDC_ADRES, EN_CHANGE, [this] { onModuleAddress(); });
    MapNotify(IDC_CODE, EN_CHANGE, [this] { onModuleCode(); });
    MapNotify(IDC_RELAIS, CBN_SELCHANGE, [this] { onRelayList(true); });
    MapNotify(IDC_RELAIS_MODE, CBN_SELCHANGE, [this] { onRelayList(false); });
    MapNotify(IDC_MODULE_RELAIS, CBN_SELCHANGE, [this] { onModuleList(true); });
    MapNotify(IDC_MODULE_FUNCTIE, CBN_SELCHANGE, [this] { onModuleList(false); });
    MapNotify(IDC_IR_MERK, CBN_SELCHANGE, [this] { onIrBrand(); });
    MapNotify(IDC_IR_GROEP, CBN_SELCHANGE, [this] { onIrGroup(); });
    MapNotify(IDC_WOORD, CBN_SELCHANGE, [this] { onWordList(); });
    MapNotify(IDC_WOORDVERVOEGEN, BN_CLICKED, [this] { onWordFormEditor(); });
    MapNotify(IDC_HOEK, BN_CLICKED, [this] { onCornerMarks(); });
    MapNotify(IDC_TEKST_WOORDVV, BN_CLICKED, [this] { onWordFormText(); });
}

// Both the setting and the word list itself are needed. Code that uses m_pWordList checks this
// first, so it never follows a null pointer when the word forms are switched on without a list.
bool CSoortVakDlg::wordFormsOn() const { return sheetApp().m_bWordFormsInUse && sheetApp().m_pWordList; }

// Lists whose row number is the value are exchanged by index, with -1 for no choice; the infrared
// lists and the word list are exchanged by text, because their rows depend on other choices or on
// sorting.
void CSoortVakDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_SPECIAAL_LIJST, m_nSpecial);
    DDX_Text(pDX, IDC_BLAD, m_strSheet);
    DDX_Text(pDX, IDC_TEKEN, m_strCharacter);
    DDX_Text(pDX, IDC_GEHEUGEN, m_strMemory);
    DDX_CBIndex(pDX, IDC_TEKSTFUNCTIE, m_nTextFunction);
    DDX_CBIndex(pDX, IDC_COMPUTER, m_nComputerKey);
    DDX_CBIndex(pDX, IDC_MUIS, m_nMouse);
    DDX_CBIndex(pDX, IDC_PLAATS, m_nPlace);
    DDX_CBString(pDX, IDC_IR_MERK, m_strIrBrand);
    DDX_CBString(pDX, IDC_IR_GROEP, m_strIrGroup);
    DDX_CBString(pDX, IDC_IR_NAAM, m_strIrName);
    DDX_CBIndex(pDX, IDC_RELAIS, m_nRelay);
    DDX_CBIndex(pDX, IDC_RELAIS_MODE, m_nRelayMode);
    // The module fields are checked only for a module cell: hidden fields of
    // another type must not keep the dialog open.
    DDX_Text(pDX, IDC_ADRES, m_nModuleAddress);
    if (m_vak.m_nType == 29)
        DDV_MinMaxInt(pDX, m_nModuleAddress, 1, 254);
    DDX_Text(pDX, IDC_CODE, m_nModuleCode);
    if (m_vak.m_nType == 29)
        DDV_MinMaxInt(pDX, m_nModuleCode, 0, 65535);
    DDX_CBIndex(pDX, IDC_MODULE_RELAIS, m_nModuleRelay);
    DDX_CBIndex(pDX, IDC_MODULE_FUNCTIE, m_nModuleFunction);
    DDX_Text(pDX, IDC_SYNTHESIZER, m_strSynthesizer);
    DDX_CBString(pDX, IDC_WOORD, m_strWord);
    DDX_CBIndex(pDX, IDC_WOORDFUNCTIE, m_nWordFunction);
    DDX_CBIndex(pDX, IDC_GSM, m_nGsm);
    DDX_Text(pDX, IDC_ALGEMEEN, m_strGeneral);
}

// Fills the lists whose rows do not depend on another choice. This must come before any selectRow,
// which checks the row against the number of rows present.
void CSoortVakDlg::fillLists()
{
    fill(GetComboBox(IDC_SPECIAAL_LIJST), SpecialFunctions());
    fill(GetComboBox(IDC_TEKSTFUNCTIE), TextFunctions());
    fill(GetComboBox(IDC_COMPUTER), ComputerKeys());
    fill(GetComboBox(IDC_MUIS), MouseFunctions());
    // Each place with whether a cell of the set uses it already.
    std::vector<CString> places;
    const auto& state = sheetApp().m_strPlaceState;
    // The state text is glued to the place name, but the order of the rows stays that of Places(),
    // so the row number is still the value. Places beyond kPlaceCount have no state and show only
    // their name.
    for (int i = 0; i < Places().GetCount(); ++i)
        places.push_back(Places().Row(i) + (i < SheetApp::kPlaceCount ? state[static_cast<size_t>(i)] : CString()));
    fill(GetComboBox(IDC_PLAATS), places);
    fill(GetComboBox(IDC_RELAIS), Relays());
    fill(GetComboBox(IDC_RELAIS_MODE), RelayModes());
    fill(GetComboBox(IDC_MODULE_RELAIS), ModuleRelays());
    fill(GetComboBox(IDC_MODULE_FUNCTIE), ModuleFunctions());
    fill(GetComboBox(IDC_WOORDFUNCTIE), WordFormFunctions());
    fill(GetComboBox(IDC_GSM), GsmFunctions());
    fillIrLists();
    if (wordFormsOn())
        fill(GetComboBox(IDC_WOORD), sheetApp().m_pWordList->Entries());
}

void CSoortVakDlg::fillIrLists()
{
    // The library belongs to the application; the dialog only borrows the pointer. It is fetched
    // here, so the tests on ir_ in OnInitDialog and showGroup have to come after fillLists.
    ir_ = sheetApp().m_pIrLibrary;
    if (!ir_) {
        // Without the infrared library no code can be chosen: say so instead of empty lists.
        SetDlgItemText(IDC_IR_ONTBREEKT, LoadString(IDS_IR_NIET_BESCHIKBAAR));
        return;
    }
    fill(GetComboBox(IDC_IR_MERK), ir_->Brands());
    // Groups depend on the brand and names on both, so these two stay empty until a brand is
    // known.
    fill(GetComboBox(IDC_IR_GROEP), std::vector<CString>{});
    fill(GetComboBox(IDC_IR_NAAM), std::vector<CString>{});
}

// Turns the record into field contents. The order matters: lists first, then the radio and its
// group, and last the values that belong to the type.
BOOL CSoortVakDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    fillLists();
    // The text's first part belongs to the type; what follows the separator
    // is the general text every type carries.
    CString first;
    const int sep = m_vak.m_strText.Find(TextSeparator);
    if (sep >= 0) {
        first = m_vak.m_strText.Left(sep);
        m_strGeneral = m_vak.m_strText.Mid(sep + 1);
    }
    SetDlgItemText(IDC_ALGEMEEN, m_strGeneral);
    wordType_.Empty();
    keptFirstPart_.Empty();
    // Gives the module fields a valid number for every type, since DoDataExchange reads them as
    // numbers even when they are hidden. For a module cell the real values follow below.
    SetDlgItemInt(IDC_ADRES, 1);
    SetDlgItemInt(IDC_CODE, 0);

    const std::int32_t type = m_vak.m_nType;
    // Copied before any field is filled, because the handlers called below can change
    // m_vak.m_nValue.
    const std::int32_t value = m_vak.m_nValue;
    // Without the infrared library no code can be chosen for a new infrared cell.
    if (!ir_ && type != 26)
        if (CWnd* w = GetDlgItem(414))
            w->EnableWindow(FALSE);
    const Radio* radio = radioOfType(type);
    if (radio)
        checkRadio(radio->id);
    // Comes before the values are filled in, because showGroup can empty the fields of the group
    // it leaves.
    showGroup(radio ? radio->group : -1);
    for (const RowList& r : kRowLists)
        if (r.type == type)
            selectRow(r.listId, value);
    switch (type) {
    case 6:
        // The corner marks are a setting of the application and not part of the cell, so the box
        // shows the application's flag.
        CheckDlgButton(IDC_HOEK, sheetApp().m_bCornerMarks ? 1 : 0);
        SetDlgItemText(IDC_BLAD, CString::Format("%d", value));
        // Checks the stored number against the current set. In a set of 5 sheets a stored 9
        // becomes 1, both in the field and in m_vak.
        onSheetField();
        break;
    case 7:
        // With busy_ set, onCharacterField cannot recalculate m_nValue from the text shown here,
        // so the stored code stays as it was until the user types something.
        busy_ = true;
        // Only the low byte is compared with 38, the code of the ampersand: 38 and 294 (256 + 38)
        // both show "&". Other codes go through CharacterText.
        SetDlgItemText(IDC_TEKEN, (value & 0xFF) == 38 ? CString("&") : CharacterText(value));
        busy_ = false;
        break;
    case 14:
        m_strSynthesizer = first;
        SetDlgItemText(IDC_SYNTHESIZER, first);
        break;
    case 20:
        SetDlgItemText(IDC_GEHEUGEN, CString::Format("%d", value));
        onMemoryField();
        break;
    case 25: {
        // One number holds both the relay row and the mode row; OnOK packs them again with the
        // same class.
        const RelayChoice relay = RelayChoice::Unpack(value);
        selectRow(IDC_RELAIS, relay.row);
        selectRow(IDC_RELAIS_MODE, relay.mode);
        break;
    }
    case 26:
        if (ir_) {
            CString brand, group, name;
            // Filled from left to right: the groups can be listed only once the brand is known,
            // and the names only with brand and group. If the code is not in the library the lists
            // stay without a choice.
            if (ir_->GetName(value, &brand, &group, &name)) {
                if (CComboBox* b = GetComboBox(IDC_IR_MERK))
                    b->SetCurSel(b->FindStringExact(-1, brand));
                fill(GetComboBox(IDC_IR_GROEP), ir_->Groups(brand));
                if (CComboBox* g = GetComboBox(IDC_IR_GROEP))
                    g->SetCurSel(g->FindStringExact(-1, group));
                fill(GetComboBox(IDC_IR_NAAM), ir_->Names(brand, group));
                if (CComboBox* n = GetComboBox(IDC_IR_NAAM))
                    n->SetCurSel(n->FindStringExact(-1, name));
            }
        }
        break;
    case 27:
        if (!wordFormsOn()) {
            // The word cannot be edited now, but it must not get lost: OnOK writes this kept part
            // back unchanged.
            keptFirstPart_ = first;
            showGroup(-1);
            AfxMessageBox(IDS_WOORDVV_NIET_GEINSTALLEERD, MB_OK | MB_ICONEXCLAMATION);
        } else {
            // Everything up to and including the exclamation mark goes to wordType_, the rest is
            // the word. So "x!word" gives "x!" and "word", and OnOK joins them again. Without the
            // mark the whole part is the word.
            const int bang = first.Find('!');
            m_strWord = bang >= 0 ? first.Mid(bang + 1) : first;
            wordType_ = bang >= 0 ? first.Left(bang + 1) : CString();
            CComboBox* words = GetComboBox(IDC_WOORD);
            int at = words ? words->FindStringExact(-1, m_strWord) : -1;
            // The stored word may be listed with its suffix attached, so a failed search is
            // repeated with the suffix added. If that fails too, at is -1 and no row is selected.
            if (at < 0 && words) {
                CString type, suffix;
                sheetApp().m_pWordList->GetType(1, m_strWord, &type, &suffix, true);
                m_strWord += suffix;
                at = words->FindStringExact(-1, m_strWord);
            }
            if (words)
                words->SetCurSel(at);
            CheckDlgButton(IDC_TEKST_WOORDVV, sheetApp().m_bWordFormText ? 1 : 0);
        }
        break;
    case 29: {
        const ModuleCommandValue m = ModuleCommandValue::Unpack(value);
        SetDlgItemInt(IDC_ADRES, m.address);
        SetDlgItemInt(IDC_CODE, m.code);
        selectRow(IDC_MODULE_RELAIS, m.relay);
        selectRow(IDC_MODULE_FUNCTIE, m.function);
        // Same rule as in onModuleAddress: the code can be typed only for addresses outside 1 to
        // 223.
        if (CEdit* code = GetEdit(IDC_CODE))
            code->SetReadOnly(m.address >= 1 && m.address <= 223);
        break;
    }
    default:
        break;
    }
    return TRUE;
}

// A row outside the list clears the selection instead of choosing something else. With 10 rows, a
// stored value of 40 shows no choice, and OnOK then leaves the 40 in the record.
void CSoortVakDlg::selectRow(int listId, int row)
{
    if (CComboBox* box = GetComboBox(listId))
        box->SetCurSel(row >= 0 && row < box->GetCount() ? row : -1);
}

// Gives -1 both when nothing is chosen and when the control does not exist.
int CSoortVakDlg::selectedRow(int listId) const
{
    const CComboBox* box = GetComboBox(listId);
    return box ? box->GetCurSel() : -1;
}

void CSoortVakDlg::checkRadio(int id) { CheckRadioButton(kFirstRadio, kLastRadio, id); }

// Hides every group but the given one and then shows that one; -1 hides them all. Fields are reset
// only for the group that was visible until now, so group_ must keep its old value until the loop
// is done.
void CSoortVakDlg::showGroup(int group)
{
    for (int g = 0; g < static_cast<int>(std::size(kFunctionGroups)); ++g) {
        if (g == group)
            continue;
        for (int id : kFunctionGroups[g])
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
        // Hiding a group forgets what was in its fields.
        if (g == 10 && group_ == 10) {
            SetDlgItemInt(IDC_ADRES, 1);
            SetDlgItemInt(IDC_CODE, 0);
        } else if (g == 11 && group_ == 11) {
            m_strSynthesizer.Empty();
            SetDlgItemText(IDC_SYNTHESIZER, CString());
        } else if (g == 12 && group_ == 12) {
            m_strWord.Empty();
            selectRow(IDC_WOORD, -1);
        } else if (g == 8 && group_ == 8) {
            for (int id : {IDC_IR_MERK, IDC_IR_GROEP, IDC_IR_NAAM})
                selectRow(id, -1);
        }
    }
    group_ = group;
    if (group < 0)
        return;
    // In the infrared group exactly one side is shown. With a library the message is skipped and
    // the three lists appear; without one the lists are skipped and only the message appears.
    for (int id : kFunctionGroups[group]) {
        // The infrared lists show only with a library; its absence is said instead.
        if (group == 8 && ((id == IDC_IR_ONTBREEKT) == (ir_ != nullptr)))
            continue;
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_SHOW);
    }
}

// Runs when the user clicks a radio button. It stores the type at once, shows the group and gives
// its fields starting values; the value itself comes from the field handlers or from OnOK.
void CSoortVakDlg::chooseRadio(int id)
{
    const Radio* radio = radioOfId(id);
    if (!radio)
        return;
    if (radio->type == 27 && !wordFormsOn()) {
        AfxMessageBox(IDS_WOORDVV_NIET_GEINSTALLEERD, MB_OK | MB_ICONEXCLAMATION);
        // The click has already moved the mark, so the choice is put back on button 400. That one
        // has type 0 and no group, so this call does not come back here.
        chooseRadio(400);
        return;
    }
    checkRadio(id);
    m_vak.m_nType = radio->type;
    showGroup(radio->group);
    switch (radio->type) {
    case 6:
        SetDlgItemText(IDC_BLAD, "1");
        CheckDlgButton(IDC_HOEK, sheetApp().m_bCornerMarks ? 1 : 0);
        break;
    case 7:
        SetDlgItemText(IDC_TEKEN, "A");
        break;
    case 20:
        SetDlgItemText(IDC_GEHEUGEN, "1");
        break;
    case 25:
        selectRow(IDC_RELAIS, 0);
        selectRow(IDC_RELAIS_MODE, 0);
        break;
    case 27:
        selectRow(IDC_WOORD, 0);
        // The word is taken over directly, because selecting a row from code does not count as a
        // choice by the user and onWordList is not called for it.
        if (CComboBox* words = GetComboBox(IDC_WOORD); words && words->GetCurSel() >= 0)
            m_strWord = words->GetLBText(words->GetCurSel());
        CheckDlgButton(IDC_TEKST_WOORDVV, sheetApp().m_bWordFormText ? 1 : 0);
        break;
    case 29:
        SetDlgItemInt(IDC_ADRES, 1);
        SetDlgItemInt(IDC_CODE, 0);
        selectRow(IDC_MODULE_RELAIS, 0);
        selectRow(IDC_MODULE_FUNCTIE, 0);
        // The starting address 1 lies within 1 to 223, where the code cannot be typed.
        if (CEdit* code = GetEdit(IDC_CODE))
            code->SetReadOnly(TRUE);
        break;
    default:
        for (const RowList& r : kRowLists)
            if (r.type == radio->type)
                selectRow(r.listId, 0);
        break;
    }
}

// --- field handlers -----------------------------------------------------------

namespace {
// A number typed so far; nullopt while the field is empty or not a number.
std::optional<int> typedNumber(const CString& text)
{
    // An empty field is not an error: the handlers that get nullopt leave the text alone, so the
    // user can clear the field and type a new number.
    if (text.IsEmpty())
        return std::nullopt;
    int v = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        // The limit is tested before the next digit is added, so v never gets above 1000009 and
        // cannot overflow an int.
        if (ch < '0' || ch > '9' || v > 100000)
            return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    return v;
}
}  // namespace

// Keeps the sheet number between 1 and the number of sheets while the user types. In a set of 12
// sheets, typing 1 and then 5 gives 15, which is turned into 1 at once. OnOK does not look at
// m_strSheet; the value stored here is the one that counts.
void CSoortVakDlg::onSheetField()
{
    if (busy_)
        return;
    const std::optional<int> n = typedNumber(GetDlgItemText(IDC_BLAD));
    if (!n)
        return;
    int value = *n;
    if (value < 1 || value > sheetApp().m_nAantalBladen) {
        value = 1;
        // Writing the field can call this handler again; busy_ makes that nested call return
        // immediately.
        busy_ = true;
        SetDlgItemText(IDC_BLAD, "1");
        busy_ = false;
    }
    m_vak.m_nValue = value;
}

// Works like onSheetField, with the fixed range 1 to 30: 30 is kept, 31 becomes 1.
void CSoortVakDlg::onMemoryField()
{
    if (busy_)
        return;
    const std::optional<int> n = typedNumber(GetDlgItemText(IDC_GEHEUGEN));
    if (!n)
        return;
    int value = *n;
    if (value < 1 || value > 30) {
        value = 1;
        busy_ = true;
        SetDlgItemText(IDC_GEHEUGEN, "1");
        busy_ = false;
    }
    m_vak.m_nValue = value;
}

// Turns the typed text into a character code. At most two characters are kept, since a pair can
// stand for a group with its own code. busy_ stays set throughout, because the field may be
// rewritten more than once.
void CSoortVakDlg::onCharacterField()
{
    if (busy_)
        return;
    CString text = GetDlgItemText(IDC_TEKEN);
    busy_ = true;
    if (text.GetLength() > 2) {
        text = text.Left(2);
        SetDlgItemText(IDC_TEKEN, text);
    }
    std::optional<int> code = CharacterCode(text);
    if (!code && text.GetLength() == 2) {
        // Two letters that are no group: the first one is meant.
        text = text.Left(1);
        SetDlgItemText(IDC_TEKEN, text);
        code = CharacterCode(text);
    }
    // Text without a code, such as an empty field, counts as a space (32) and the field is left as
    // it is. Codes below 32 also become 32, and then the field shows the space.
    int value = code.value_or(32);
    if (value < 32) {
        value = 32;
        SetDlgItemText(IDC_TEKEN, " ");
    }
    busy_ = false;
    m_vak.m_nValue = value;
}

// Corrects the address and decides whether the code can be typed. With 230 the code field is open;
// 300 is put back to 1 and the code becomes read-only. An empty field counts as 1 for this
// decision but stays empty.
void CSoortVakDlg::onModuleAddress()
{
    if (busy_)
        return;
    const std::optional<int> n = typedNumber(GetDlgItemText(IDC_ADRES));
    if (n && (*n < 1 || *n > 254)) {
        busy_ = true;
        SetDlgItemInt(IDC_ADRES, 1);
        busy_ = false;
    }
    const int address = n && *n >= 1 && *n <= 254 ? *n : 1;
    if (CEdit* code = GetEdit(IDC_CODE))
        code->SetReadOnly(address >= 1 && address <= 223);
    // OnOK stores a module command only when both lists have a choice, so a list without one gets
    // row 0 here.
    for (int id : {IDC_MODULE_RELAIS, IDC_MODULE_FUNCTIE})
        if (selectedRow(id) < 0)
            selectRow(id, 0);
}

// A code above 65535 is put back to 0, so 70000 becomes 0. An empty field is left alone; as with
// the address, both lists get a choice.
void CSoortVakDlg::onModuleCode()
{
    if (busy_)
        return;
    const std::optional<int> n = typedNumber(GetDlgItemText(IDC_CODE));
    if (n && *n > 65535) {
        busy_ = true;
        SetDlgItemInt(IDC_CODE, 0);
        busy_ = false;
    }
    for (int id : {IDC_MODULE_RELAIS, IDC_MODULE_FUNCTIE})
        if (selectedRow(id) < 0)
            selectRow(id, 0);
}

// Choosing in one list gives the other one row 0 if it had no choice, because OnOK packs the relay
// value only when both are present.
void CSoortVakDlg::onRelayList(bool relayChanged)
{
    const int other = relayChanged ? IDC_RELAIS_MODE : IDC_RELAIS;
    if (selectedRow(other) < 0)
        selectRow(other, 0);
}

void CSoortVakDlg::onModuleList(bool relayChanged)
{
    const int other = relayChanged ? IDC_MODULE_FUNCTIE : IDC_MODULE_RELAIS;
    // Returning here skips no check: the other list just got row 0, which is neither the toggle
    // row nor a combined relay.
    if (selectedRow(other) < 0) {
        selectRow(other, 0);
        return;
    }
    // Toggle is never kept for a combined relay (rows above 3).
    constexpr int kToggle = 3;
    // Tested after a change in either list. Function row 3 with relay row 5 puts the function back
    // to row 0; with relay row 2 it stays.
    if (selectedRow(IDC_MODULE_FUNCTIE) == kToggle && selectedRow(IDC_MODULE_RELAIS) > 3)
        selectRow(IDC_MODULE_FUNCTIE, 0);
}

void CSoortVakDlg::onIrBrand()
{
    if (!ir_)
        return;
    CComboBox* b = GetComboBox(IDC_IR_MERK);
    if (!b || b->GetCurSel() < 0)
        return;
    const CString brand = b->GetLBText(b->GetCurSel());
    fill(GetComboBox(IDC_IR_GROEP), ir_->Groups(brand));
    selectRow(IDC_IR_GROEP, 0);
    // Called directly, because selecting the group from code does not set off its own handler.
    // Without it the names of the previous brand would stay in the list.
    onIrGroup();
}

void CSoortVakDlg::onIrGroup()
{
    if (!ir_)
        return;
    CComboBox* b = GetComboBox(IDC_IR_MERK);
    CComboBox* g = GetComboBox(IDC_IR_GROEP);
    if (!b || !g || b->GetCurSel() < 0 || g->GetCurSel() < 0)
        return;
    // The new names start without a choice, so after another brand or group the user has to pick a
    // name again.
    fill(GetComboBox(IDC_IR_NAAM), ir_->Names(b->GetLBText(b->GetCurSel()), g->GetLBText(g->GetCurSel())));
}

void CSoortVakDlg::onWordList()
{
    CComboBox* words = GetComboBox(IDC_WOORD);
    if (!words || words->GetCurSel() < 0 || !wordFormsOn())
        return;
    m_strWord = words->GetLBText(words->GetCurSel());
    CString type, suffix;
    // Looks up the type that belongs to the chosen word; OnOK puts it in front of the word in the
    // cell's text.
    sheetApp().m_pWordList->GetType(1, m_strWord, &type, &suffix, true);
    wordType_ = type;
}

// Opens the editor of the word list and then fills the list again, since the entries may have
// changed. The word is found back by its text because its row may have moved; if it is gone, no
// row is selected.
void CSoortVakDlg::onWordFormEditor()
{
    if (!wordFormsOn())
        return;
    IWoordVvLijst* list = sheetApp().m_pWordList;
    const CString kept = m_strWord;
    list->Bewerken(true);
    fill(GetComboBox(IDC_WOORD), list->Entries());
    m_strWord = kept;
    if (CComboBox* words = GetComboBox(IDC_WOORD))
        words->SetCurSel(words->FindStringExact(-1, kept));
}

// Flips the application's flag and sets the box from it, so the two cannot drift apart. The
// setting is saved at once and applies to the whole application; cancelling the dialog does not
// undo it.
void CSoortVakDlg::onCornerMarks()
{
    SheetApp& app = sheetApp();
    app.m_bCornerMarks = !app.m_bCornerMarks;
    CheckDlgButton(IDC_HOEK, app.m_bCornerMarks ? 1 : 0);
    sheetApp().WriteProfile("flags", "tekenhoek", app.m_bCornerMarks ? "Y" : "N");
}

// Like onCornerMarks, this changes and saves an application setting straight away, apart from OK
// or cancel.
void CSoortVakDlg::onWordFormText()
{
    SheetApp& app = sheetApp();
    app.m_bWordFormText = !app.m_bWordFormText;
    CheckDlgButton(IDC_TEKST_WOORDVV, app.m_bWordFormText ? 1 : 0);
    sheetApp().WriteProfile("WoordVv", "tekst", app.m_bWordFormText ? "YES" : "NO");
}

// --- OK -------------------------------------------------------------------------

void CSoortVakDlg::OnOK()
{
    // Reads all fields into the members. If a check fails, such as a module address outside 1 to
    // 254, the dialog stays open and the record is not touched here.
    if (!UpdateData(TRUE))
        return;
    // Stays empty except for types 14 and 27, the only ones that keep text of their own in front
    // of the separator.
    CString first;
    std::int32_t& value = m_vak.m_nValue;
    // A list without a choice keeps the old value rather than storing -1.
    auto row = [&value](int chosen) {
        if (chosen >= 0)
            value = chosen;
    };
    switch (m_vak.m_nType) {
    case 8:
        row(m_nTextFunction);
        break;
    case 9:
        row(m_nComputerKey);
        break;
    case 10:
        row(m_nPlace);
        break;
    case 11:
        row(m_nMouse);
        break;
    case 14:
        first = m_strSynthesizer;
        break;
    case 25:
        if (m_nRelay >= 0 && m_nRelayMode >= 0)
            value = RelayChoice{m_nRelay, m_nRelayMode}.Pack();
        break;
    case 26:
        if (ir_) {
            std::int32_t id = 0;
            // The library turns brand, group and name back into one number. If it finds none, the
            // old value stays.
            if (ir_->GetId(&id, m_strIrBrand, m_strIrGroup, m_strIrName))
                value = id;
        }
        break;
    case 27:
        // With word forms the type and the word are joined again; without them the part saved by
        // OnInitDialog goes back as it was.
        first = wordFormsOn() ? wordType_ + m_strWord : keptFirstPart_;
        break;
    case 28:
        row(m_nWordFunction);
        break;
    case 29:
        if (m_nModuleRelay >= 0 && m_nModuleFunction >= 0)
            value = ModuleCommandValue{m_nModuleAddress, m_nModuleCode, m_nModuleFunction, m_nModuleRelay}.Pack();
        break;
    case 30:
        row(m_nGsm);
        break;
    case 31:
        row(m_nSpecial);
        break;
    // Types 6, 7 and 20 also end up here: their handlers have already put the value in the record
    // while the user was typing.
    default:
        break;
    }
    // The separator is written even when the first part is empty; OnInitDialog needs it to
    // recognise the general text the next time.
    m_vak.m_strText = first + CString(std::string(1, TextSeparator)) + m_strGeneral;
    EndDialog(IDOK);
}
