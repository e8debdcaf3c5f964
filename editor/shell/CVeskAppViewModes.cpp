// The view modes (which sheet frames are shown), the selection fields of the
// display bar, and the application's remaining commands: the file-version
// switch, the sheet status, word forms and the two transfer tools.

#include <algorithm>
#include <cerrno>

#include "editor/document/CVeskDlib.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/NeighbourServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/CVeskChildFrame.h"
#include "editor/shell/EditorDrawObjHost.h"
#include "editor/views/CTekstDlg.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetPropertyPages.h"
#include "platform/ui/PropertySheet.h"
#include "platform/settings/Profile.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CStatusBladenDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The open documents that have a framed view, each with its number from 1
// (template by template, so sheet k of the set is number k).
struct Numbered {
    CDocument* doc;
    CFrameWnd* frame;
    // Counts framed documents of every kind, drawings and libraries included, so it is a place in
    // the whole list and not a count of sheets.
    int number;
};

std::vector<Numbered> NumberedDocuments(const CWinApp& app)
{
    // The number comes from the size of the list so far, so a document without a frame leaves no
    // gap: with A framed, B without a view and C framed, A gets 1 and C gets 2.
    std::vector<Numbered> out;
    for (CDocument* doc : app.AllDocuments())
        if (CFrameWnd* frame = FrameOf(doc))
            out.push_back({doc, frame, static_cast<int>(out.size()) + 1});
    return out;
}

bool IsSheet(const Numbered& d) { return dynamic_cast<CVeskDoc*>(d.doc) != nullptr; }

}  // namespace

// --- the selection fields

view_modes::FieldTexts CVeskApp::FieldTexts() const
{
    // Starts from the stored texts and lets each field the display bar has replace its own, so the
    // call also works without a main frame. Fields count from 1 and the array from 0: field 3
    // fills texts[2].
    view_modes::FieldTexts texts = fieldTexts_;
    if (m_pMainFrame)
        for (int i = 1; i <= 4; ++i)
            if (CEdit* f = m_pMainFrame->m_wndDisplayBar.Field(i))
                texts[static_cast<size_t>(i - 1)] = f->GetWindowText();
    return texts;
}

void CVeskApp::SetFieldTexts(const view_modes::FieldTexts& texts)
{
    // The stored copy comes first, so FieldTexts still gives these texts when the main frame or a
    // field is missing. A field that already holds its text is left alone.
    fieldTexts_ = texts;
    if (!m_pMainFrame)
        return;
    for (int i = 1; i <= 4; ++i)
        if (CEdit* f = m_pMainFrame->m_wndDisplayBar.Field(i))
            if (f->GetWindowText() != texts[static_cast<size_t>(i - 1)])
                f->SetWindowText(texts[static_cast<size_t>(i - 1)]);
}

void CVeskApp::ShowSelectionInFields()
{
    view_modes::FieldTexts texts;
    for (size_t i = 0; i < 4; ++i)
        texts[i] = view_modes::NumberText(viewState_.m_fields[i]);
    SetFieldTexts(texts);
    // Set together with the fields, here and in ReadSelectionFields, so it holds the selection the
    // texts were last brought in line with.
    shownSelection_ = viewState_.m_fields;
}

void CVeskApp::ClearDisplayBarTexts(bool all)
{
    view_modes::FieldTexts texts = FieldTexts();
    // With all false the loop starts at index 2 and empties fields 3 and 4. viewState_.m_fields
    // keeps its old numbers until ReadSelectionFields runs again.
    for (size_t i = all ? 0 : 2; i < 4; ++i)
        texts[i].Empty();
    SetFieldTexts(texts);
}

void CVeskApp::ReadSelectionFields()
{
    view_modes::FieldTexts texts = FieldTexts();
    view_modes::ReadSelectionFields(texts, viewState_.m_fields, m_bDirect, sheet_.m_nAantalBladen);
    // The texts go back into the bar after the call, so that it shows whatever the reading made of
    // them.
    SetFieldTexts(texts);
    shownSelection_ = viewState_.m_fields;
}

void CVeskApp::StepSelectedSheet(bool next)
{
    view_modes::FieldTexts texts = FieldTexts();
    // This steps the texts and not the selection, which follows when ApplyViewMode reads the
    // fields; SetFieldTexts therefore has to come first.
    view_modes::StepSelectedSheet(texts, m_bDirect, sheet_.m_nAantalBladen, next);
    SetFieldTexts(texts);
    // ApplyViewMode puts back the value it finds, so the flag stays false through the whole call.
    // Afterwards it is true, whatever it was before.
    m_bSelectFollowsActivation = false;
    ApplyViewMode();
    m_bSelectFollowsActivation = true;
}

// --- arranging the frames

void CVeskApp::ApplyViewMode()
{
    // Works in three steps over one list: the drawing and library frames after the last sheet,
    // then each sheet shown or hidden, then selection 1 by itself. The shown sheets are counted
    // anew on the way.
    const std::vector<Numbered> docs = NumberedDocuments(*this);
    m_nShownSheets = 0;
    ReadSelectionFields();
    // A copy, so that the steps below keep to one selection even if activating a frame changes
    // viewState_.
    const std::array<int, 4> sel = viewState_.m_fields;
    // Activating the frames below must not move the selection just read.
    const bool follows = m_bSelectFollowsActivation;
    m_bSelectFollowsActivation = false;

    // Drawing and library frames after the last sheet stay in front of it.
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        // The walk runs from the back, so frames that come before the last sheet are not touched
        // by it.
        if (IsSheet(*it))
            break;
        CView* view = it->doc->GetFirstView();
        // A drawing must already be visible to be activated, so a hidden one stays hidden; a
        // library frame is activated either way.
        const bool drawing = dynamic_cast<CVeskDtek*>(it->doc) && view && view->IsWindowVisible();
        if (drawing || dynamic_cast<CVeskDlib*>(it->doc))
            it->frame->ActivateFrame(m_nSheetShowCmd);
    }
    CFrameWnd* first = nullptr;
    CDocument* firstDoc = nullptr;
    for (const Numbered& d : docs) {
        if (!IsSheet(d))
            continue;
        // Document numbers start at 1, so a 0 in the selection stands for no sheet.
        if (d.number == sel[0] && sel[0] != 0) {
            first = d.frame;
            firstDoc = d.doc;
        }
        const bool selected = d.number == sel[1] || d.number == sel[2] || d.number == sel[3];
        // Selection 1 is passed over without hiding, as it is shown after the loop. With show-all
        // off, four sheets and selection {3, 1, 0, 0}, sheet 1 is shown, 2 and 4 are hidden, 3 is
        // activated last and the count ends at 2.
        if (!m_bShowAll && !selected) {
            if (d.number != sel[0] || sel[0] == 0)
                d.frame->ActivateFrame(SW_HIDE);
            continue;
        }
        d.frame->ActivateFrame(m_nSheetShowCmd);
        d.frame->InitialUpdateFrame(d.doc, TRUE);
        ++m_nShownSheets;
    }
    // Selection 1 last, so that it is the active frame.
    if ((!m_bShowAll || m_bSheetJump) && first) {
        first->ActivateFrame(m_nSheetShowCmd);
        first->InitialUpdateFrame(firstDoc, TRUE);
        // With show-all on, the loop has already counted this sheet, and a sheet jump just brings
        // it to the front.
        if (!m_bShowAll)
            ++m_nShownSheets;
    }
    m_bSelectFollowsActivation = follows;
    if (m_bSideBySide && m_pMainFrame)
        m_pMainFrame->MDITile(MDITILE_VERTICAL);
}

void CVeskApp::ArrangeForPrint(int from, int to)
{
    // Both ends of the range are included: with four sheets, 2 to 3 hides 1 and 4 and leaves a
    // count of 2. If from is above to, all sheets are hidden. Drawing and library frames stay as
    // they are.
    const std::vector<Numbered> docs = NumberedDocuments(*this);
    m_nShownSheets = 0;
    ClearDisplayBarTexts(true);
    for (const Numbered& d : docs) {
        if (!IsSheet(d))
            continue;
        if (d.number < from || d.number > to) {
            d.frame->ActivateFrame(SW_HIDE);
            continue;
        }
        d.frame->ActivateFrame(m_nSheetShowCmd);
        d.frame->InitialUpdateFrame(d.doc, TRUE);
        ++m_nShownSheets;
    }
    if (m_bSideBySide && m_pMainFrame)
        m_pMainFrame->MDITile(MDITILE_VERTICAL);
}

// --- the view-mode commands

void CVeskApp::OnShowAll()
{
    const vesk::Profile& p = Profile();
    view_modes::FieldTexts texts{};
    // Show-all and direct exclude each other: switching one on switches the other off, in the
    // member, the profile and the button alike. Both can be off at once.
    if (!m_bShowAll) {
        m_bShowAll = true;
        settings::WriteOnOff(p, "Toontoolbar", "allesweergeven", true);
        m_bDirect = false;
        settings::WriteOnOff(p, "Toontoolbar", "directweergeven", false);
        if (sheet_.m_nAantalBladen == 1)
            texts[0] = "1";
    } else {
        m_bShowAll = false;
        settings::WriteOnOff(p, "Toontoolbar", "allesweergeven", false);
        // Without show-all, ApplyViewMode hides the sheets the selection does not name, so field 1
        // is given a sheet to show.
        if (sheet_.m_nAantalBladen > 0)
            texts[0] = "1";
    }
    // Must come before ApplyViewMode, which takes its selection from the fields.
    SetFieldTexts(texts);
    SetDisplayCheck(IDC_TOON_ALLES, m_bShowAll);
    SetDisplayCheck(IDC_TOON_DIRECT, m_bDirect);
    ApplyViewMode();
}

void CVeskApp::OnShowDirect()
{
    const vesk::Profile& p = Profile();
    if (!m_bDirect) {
        m_bDirect = true;
        settings::WriteOnOff(p, "Toontoolbar", "directweergeven", true);
        m_bShowAll = false;
        settings::WriteOnOff(p, "Toontoolbar", "allesweergeven", false);
        ClearDisplayBarTexts(false);
    } else {
        // Leaving the direct mode does not bring show-all back; the sheets then follow the fields.
        m_bDirect = false;
        settings::WriteOnOff(p, "Toontoolbar", "directweergeven", false);
    }
    SetDisplayCheck(IDC_TOON_ALLES, m_bShowAll);
    SetDisplayCheck(IDC_TOON_DIRECT, m_bDirect);
    ApplyViewMode();
}

void CVeskApp::OnShowSideBySide()
{
    // Independent of the other two modes. Switching it off leaves out the tiling, but no earlier
    // frame positions are restored here.
    m_bSideBySide = !m_bSideBySide;
    settings::WriteOnOff(Profile(), "Toontoolbar", "naastweergeven", m_bSideBySide);
    SetDisplayCheck(IDC_TOON_NAAST, m_bSideBySide);
    ApplyViewMode();
}

// --- further commands

void CVeskApp::OnToggleFileVersion()
{
    // 7 becomes 6 and anything else becomes 7. The message is made after the change, so it names
    // the version now in force.
    sheet_.m_nWriteVersion = sheet_.m_nWriteVersion == 7 ? 6 : 7;
    CString text;
    AfxFormatString1(text, IDS_VERSIE_BLADEN, LoadString(sheet_.m_nWriteVersion == 6 ? IDS_VERSIE_6 : IDS_VERSIE_7));
    AfxMessageBox(text, MB_ICONINFORMATION);
}

void CVeskApp::OnStatusBladen()
{
    CStatusBladenDlg dlg(static_cast<CWnd*>(nullptr));
    (void)dlg.CheckBladen(false, true);
}

bool CVeskApp::SwitchWordFormsOn()
{
    // The result is true only if there is a list, its files pass the check and filling it
    // succeeds; any other outcome ends in the same message.
    IWoordVvLijst* list = sheet_.m_pWordList;
    bool on = false;
    if (list && list->CheckBestanden()) {
        ShowStatusMessage(IDS_WOORDVV_INLEZEN);
        CWaitCursor wait;
        on = list->VulLijst(true);
        ShowStatusText(CString());
    }
    sheet_.m_bWordFormsInUse = on;
    if (!on)
        AfxMessageBox(IDS_WOORDVV_NIET);
    // The profile gets the outcome and not the wish, so a failed attempt is stored as off.
    settings::WriteOnOff(Profile(), "WoordVv", "active", on);
    return on;
}

void CVeskApp::OnWordForms()
{
    if (!sheet_.m_bWordFormsInUse) {
        SwitchWordFormsOn();
        return;
    }
    // The flag goes off before the list is emptied, so the list is not marked as in use while it
    // is empty.
    sheet_.m_bWordFormsInUse = false;
    settings::WriteOnOff(Profile(), "WoordVv", "active", false);
    if (sheet_.m_pWordList)
        sheet_.m_pWordList->LeegLijst();
}

void CVeskApp::OnEditWordForms()
{
    if (sheet_.m_bWordFormsInUse)
        OpenWordFormEditor();
}

void CVeskApp::OpenWordFormEditor()
{
    // Tests for the list and not for the in-use flag, which OnEditWordForms checks before it
    // calls.
    if (!sheet_.m_pWordList)
        return;
    ShowStatusMessage(IDS_WOORDVV_DIALOOG);
    {
        CWaitCursor wait;
        sheet_.m_pWordList->Bewerken(true);
    }
    ShowStatusText(CString());
}

std::filesystem::path CVeskApp::ToolFolder() { return ExecutableFolder(); }

bool CVeskApp::StartTool(const char* name, const std::vector<std::string>& args)
{
    // Beside the editor first: the current folder moves with the file dialogs.
    const std::filesystem::path tool = view_modes::FindTool(ToolFolder(), CurrentFolder(), name);
    if (tool.empty()) {
        log_.WriteEntry(CLogFile::kEvent, ENOENT, CString(name) + " niet gevonden", __FILE__, __func__, __LINE__);
        return false;
    }
    // The editor waits without handling messages, as the tool expects the
    // link to itself.
    const Status started = view_modes::RunAndWait(tool, args);
    if (!started) {
        // A failure without an errno value is logged as 1, so the entry does not carry 0 for
        // something that went wrong: 13 stays 13, 0 becomes 1.
        const int code = started.error().errnoValue;
        log_.WriteEntry(CLogFile::kEvent, code != 0 ? static_cast<std::uint32_t>(code) : 1u, CString(name) + " niet gestart: " + started.error().describe().c_str(),
                        __FILE__, __func__, __LINE__);
        return false;
    }
    return true;
}

// A tool that is missing is said, not passed over in silence.
void CVeskApp::OnStartTramlo()
{
    // StartTool returns false both for a tool it cannot find and for one that does not start, so
    // both give this message; the log tells them apart.
    if (!StartTool("Tramlo", {"Vesk"}))
        AfxMessageBox(FormatString(LoadString(IDS_TOOL_MISSING), CString("Tramlo")), MB_OK | MB_ICONEXCLAMATION);
}

void CVeskApp::OnStartParvex()
{
    if (!StartTool("Parvex", {}))
        AfxMessageBox(FormatString(LoadString(IDS_TOOL_MISSING), CString("Parvex")), MB_OK | MB_ICONEXCLAMATION);
}

// --- settings for every open sheet

void CVeskApp::OnTextSettings()
{
    CTekstDlg dlg(true, m_pMainFrame);
    dlg.m_nPlace = sheet_.m_nTextPlace;
    dlg.m_bMeeVeranderen = sheet_.m_bScaleText ? 1 : 0;
    dlg.m_lf = sheet_.m_lfFont;
    dlg.m_crText = sheet_.m_crFontColour;
    if (dlg.DoModal() != IDOK)
        return;
    // m_bBoven wins if both are set. The bits and the profile words go together: 0x80 is TOP, 0x40
    // is BOTTOM and 0 is NO.
    const int place = dlg.m_bBoven ? 0x80 : dlg.m_bOnder ? 0x40 : 0;
    sheet_.m_nTextPlace = place;
    sheet_.m_bScaleText = dlg.m_bMeeVeranderen != 0;
    // A font of height 0 leaves the old font in place; the colour is taken over either way.
    if (dlg.m_lf.lfHeight != 0)
        sheet_.m_lfFont = dlg.m_lf;
    sheet_.m_crFontColour = dlg.m_crText;
    const vesk::Profile& profile = Profile();
    (void)profile.WriteProfileString("tekst", "plaatsen", place == 0x80 ? "TOP" : place == 0x40 ? "BOTTOM" : "NO");
    (void)profile.WriteProfileString("tekst", "schalen", sheet_.m_bScaleText ? "YES" : "NO");
    WriteFontProfile();
    // The drawing host has its own copies of these two settings, which would otherwise keep the
    // old values.
    if (drawHost_) {
        drawHost_->captions.place = place;
        drawHost_->captions.scaled = sheet_.m_bScaleText;
    }
    if (dlg.m_bAlleVakken)
        ApplyFontToAllDocs();
    UpdateAllDocuments();
}

// The layout page's callback passes the data of all three pages to the view. It holds view and
// pages by reference, so both must last until DoModal returns.
void CVeskApp::RunSheetProperties(CVeskView& view, const CString& title, SheetPages& pages)
{
    // The pages first: the sheet lets go of them when it goes.
    CPropPageVakIndeling layout(pages.layout, [&view, &pages] { view.ApplySheetPages(pages); });
    CPropPageBladKleur colour(pages.colour);
    CPropPageBladSelectie selection(pages.selection);
    CPropertySheet sheet(title, m_pMainFrame);
    sheet.AddPage(&layout);
    sheet.AddPage(&colour);
    sheet.AddPage(&selection);
    sheet.DoModal();
}

void CVeskApp::ApplyFontToAllDocs()
{
    if (!sheetTemplate_)
        return;
    for (CDocument* d : sheetTemplate_->Documents())
        if (auto* doc = dynamic_cast<CVeskDoc*>(d)) {
            // The document takes the settings first, so that its views redraw with the new ones.
            doc->ApplyTekstInstellingen();
            doc->UpdateAllViews(nullptr);
        }
}

void CVeskApp::ApplySheetPropertiesToAllDocs(int page, bool resetCellColours)
{
    if (!sheetTemplate_)
        return;
    for (CDocument* d : sheetTemplate_->Documents())
        if (auto* doc = dynamic_cast<CVeskDoc*>(d)) {
            // m_sharedBlad is the source for all sheets, so it must hold the wanted settings
            // before this is called.
            doc->SetBladInstellingen(page, viewState_.m_sharedBlad, resetCellColours);
            doc->UpdateAllViews(nullptr);
        }
}

void CVeskApp::ApplySheetChangesAllDocs()
{
    if (!sheetTemplate_)
        return;
    for (CDocument* d : sheetTemplate_->Documents())
        if (auto* doc = dynamic_cast<CVeskDoc*>(d)) {
            doc->ClearUnusedVakken();
            doc->UpdateAllViews(nullptr);
        }
}
