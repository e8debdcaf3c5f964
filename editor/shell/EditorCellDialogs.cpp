/*
 * Runs each cell dialog modally for the sheet's commands. Each method fills a local dialog from
 * the caller's values and the defaults in sheetApp(), waits in DoModal, and copies the fields back
 * after IDOK. Any other answer returns false before the results are written, so a cancelled
 * command finds its own values unchanged. Nothing is stored in the application here; acting on the
 * result is left to the caller.
 */
#include "editor/shell/EditorCellDialogs.h"

#include "editor/adapters/CBliss.h"
#include "editor/adapters/CBlissKleurDlg.h"
#include "editor/adapters/CBlissNrDlg.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CFilePictureDlg.h"
#include "editor/views/CSoortVakDlg.h"
#include "editor/views/CTekstDlg.h"
#include "platform/ui/ColorDialog.h"

using namespace vesk;

bool EditorCellDialogs::RunTekstDlg(const CString& proposed, std::uint32_t background, TekstResult& out)
{
    const SheetApp& app = sheetApp();
    CTekstDlg dlg;
    dlg.m_strTekst = proposed;
    dlg.m_nPlace = app.m_nTextPlace;
    dlg.m_bMeeVeranderen = app.m_bScaleText ? 1 : 0;
    dlg.m_lf = app.m_lfFont;
    dlg.m_crText = app.m_crFontColour;
    // Keeps the low 24 bits, the colour itself: 0xFF102030 becomes 0x102030.
    dlg.m_crBackground = background & 0xFFFFFF;
    if (dlg.DoModal() != IDOK)
        return false;
    out.text = dlg.m_strTekst;
    // Above and below go back as two separate flags, although the dialog was started from the
    // single value m_nTextPlace.
    out.top = dlg.m_bBoven != 0;
    out.bottom = dlg.m_bOnder != 0;
    out.scale = dlg.m_bMeeVeranderen != 0;
    out.font = dlg.m_lf;
    out.colour = dlg.m_crText;
    return true;
}

bool EditorCellDialogs::RunColorDlg(std::uint32_t start, std::uint32_t& out)
{
    CColorDialog dlg(start & 0xFFFFFF);
    if (dlg.DoModal() != IDOK)
        return false;
    out = dlg.GetColor();
    return true;
}

bool EditorCellDialogs::RunBlissKleurDlg(int start, int& out)
{
    CBlissKleurDlg dlg;
    dlg.m_nChoice = start;
    if (dlg.DoModal() != IDOK)
        return false;
    out = dlg.m_nChoice;
    return true;
}

bool EditorCellDialogs::RunPictureDlg(const CString& folder, const CString& filter, CString& path)
{
    CFilePictureDlg dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.c_str());
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return false;
    path = dlg.GetPathName();
    // An OK without a path counts as no choice; path has then already been overwritten with the
    // empty string.
    return !path.IsEmpty();
}

bool EditorCellDialogs::RunSaveLibraryDlg(const CString& folder, const CString& filter, CString& path)
{
    CFileDialog dlg(FALSE, "*.zvl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str());
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return false;
    path = dlg.GetPathName();
    return !path.IsEmpty();
}

bool EditorCellDialogs::RunBlissNrDlg(BlissNr& inout)
{
    const SheetApp& app = sheetApp();
    // The cast gives null when m_pBliss is null or is not a CBliss, and the dialog is then built
    // with that null.
    CBlissNrDlg dlg(dynamic_cast<CBliss*>(app.m_pBliss), app.m_bBlissInUse);
    dlg.m_strWord = inout.word;
    dlg.m_nScale = inout.sizePercent;
    dlg.m_nNumber = inout.number;
    dlg.m_nFlags = inout.position;
    if (dlg.DoModal() != IDOK)
        return false;
    inout.word = dlg.m_strWord;
    inout.sizePercent = dlg.m_nScale;
    inout.number = dlg.m_nNumber;
    inout.position = dlg.m_nFlags;
    return true;
}

bool EditorCellDialogs::RunSoortVakDlg(const SoortVak& start, SoortVak& out)
{
    CSoortVakDlg dlg;
    dlg.m_vak.m_nType = start.type;
    dlg.m_vak.m_nValue = start.value;
    dlg.m_vak.m_strText = start.text;
    if (dlg.DoModal() != IDOK)
        return false;
    out.type = dlg.m_vak.m_nType;
    out.value = dlg.m_vak.m_nValue;
    out.text = dlg.m_vak.m_strText;
    return true;
}
