/*
 * Takes a document through new, open, save and close, and keeps its views and frame titles up to
 * date. Loading and saving follow the same path: open the file, wrap it in an archive, call
 * Serialize, and turn an archive or file exception into a message and FALSE. Lifetime hangs on the
 * view list: with m_bAutoDelete set, removing the last view closes and deletes the document.
 * Closing therefore switches that flag off while the frames go, and puts it back before deciding
 * whether to delete.
 */
#include "platform/ui/Document.h"

#include "platform/base/Archive.h"
#include "platform/base/AtomicSaveFile.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace vesk {

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outliving their document must not reach back into it.
    for (CView* v : views_)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(CString(lpszPathName), CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
        return FALSE;
    }
    // Reached only once the file is open, so a file that cannot be opened leaves the present
    // contents alone.
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while loading: a failure leaves no clean-looking half document
    // The exception is copied out so that the archive is gone and the file let go before the
    // message box appears.
    std::optional<CArchiveException> archiveError;
    std::optional<CFileException> fileError;
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        archiveError = e;
    } catch (const CFileException& e) {
        fileError = e;
    }
    file.Abort();
    if (archiveError || fileError) {
        // The cast gives both branches of the conditional a common pointer type.
        ReportSaveLoadException(lpszPathName, archiveError ? static_cast<const CException*>(&*archiveError) : &*fileError, FALSE, 0);
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName)
{
    CAtomicSaveFile file;
    CFileException fe;
    if (!file.Open(CString(lpszPathName), CFile::modeCreate | CFile::modeWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    std::optional<CArchiveException> archiveError;
    std::optional<CFileException> fileError;
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        // The archive must hand its buffered data to the file before the file commits, and closing
        // it inside the try lets a late write error be caught.
        ar.Close();
        file.Close();  // commits: the new file replaces the old one only now
    } catch (const CArchiveException& e) {
        archiveError = e;
    } catch (const CFileException& e) {
        fileError = e;
    }
    // The modified flag is not touched on failure, so a modified document still asks to be saved
    // on closing.
    if (archiveError || fileError) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, archiveError ? static_cast<const CException*>(&*archiveError) : &*fileError, TRUE, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(const char* lpszPathName, const CException* e, BOOL bSaving, UINT)
{
    const CString name(lpszPathName ? lpszPathName : "");
    CString text;
    // Null for other exception types and for a null e, which then get the general texts. The order
    // of the tests matters: the specific save causes come before the plain save case, and after
    // that only loading is left.
    auto* fe = dynamic_cast<const CFileException*>(e);
    if (bSaving && fe && fe->m_cause == CFileException::diskFull)
        text = CString::FromUtf8("Kan ") + name + CString::FromUtf8(" niet opslaan: de schijf is vol.");
    else if (bSaving && fe && fe->m_cause == CFileException::accessDenied)
        text = CString::FromUtf8("Kan ") + name + CString::FromUtf8(" niet opslaan: geen toegang of alleen-lezen.");
    else if (bSaving)
        text = CString::FromUtf8("Kan ") + name + CString::FromUtf8(" niet opslaan.");
    else if (fe && fe->m_cause == CFileException::fileNotFound)
        text = CString::FromUtf8("Kan ") + name + CString::FromUtf8(" niet vinden.");
    else if (dynamic_cast<const CArchiveException*>(e))
        text = CString::FromUtf8("Kan ") + name + CString::FromUtf8(" niet openen: het bestand is beschadigd of heeft een onbekende vorm.");
    else
        text = CString::FromUtf8("Kan ") + name + CString::FromUtf8(" niet openen.");
    ShowMessageBox(nullptr, text, CString(), MB_OK | MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument()
{
    // Keep the document while its frames go; they would close it again.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // One frame may take several views with it, so the front of the list is read afresh each time
    // round.
    while (!views_.empty()) {
        CView* v = views_.front();
        if (CFrameWnd* f = v->GetParentFrame())
            f->DestroyWindow();
        else
            v->DestroyWindow();
        // A view that did not detach itself is removed by hand; otherwise the loop would never
        // end.
        if (!views_.empty() && views_.front() == v)
            RemoveView(v);
    }
    m_bAutoDelete = autoDelete;
    // Must run before the delete: called from the base destructor, it would no longer reach a
    // derived class's override.
    DeleteContents();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    // Nothing may touch the document after this, neither here nor in callers up the stack.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    const int answer = ShowMessageBox(nullptr, CString::FromUtf8("Wijzigingen in ") + name + CString::FromUtf8(" opslaan?"),
                                      CString(), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        return FALSE;
    // Yes counts only if the save succeeds: a failed save or a cancelled file dialog also gives
    // FALSE and stops the close.
    if (answer == IDYES)
        return DoFileSave();
    return TRUE;
}

// With two frames on one document, closing the first passes without a question and closing the
// last one asks to save. Views without a parent frame do not count.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    for (CView* v : views_)
        if (v->GetParentFrame() && v->GetParentFrame() != pFrame)
            return TRUE;  // another frame keeps the document
    return SaveModified();
}

// An empty path goes on as null, which makes DoSave ask for one.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.c_str(), TRUE); }

BOOL CDocument::DoSave(const char* lpszPathName, BOOL bReplace)
{
    CString path(lpszPathName ? lpszPathName : "");
    if (path.IsEmpty()) {
        CString filter, ext;
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(filter, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
        }
        // An extension part ".txt" with filter name "Tekst" gives the pattern "*.txt", the default
        // extension "txt" and the filter "Tekst|*.txt||". Without a filter name the pattern stands
        // in for it.
        CString pattern = ext.IsEmpty() ? CString("*.*") : "*" + ext;
        const CString defExt = ext.Mid(ext.GetAt(0) == '.' ? 1 : 0);
        const CString filterString = (filter.IsEmpty() ? pattern : filter) + "|" + pattern + "||";
        CFileDialog dlg(FALSE, defExt.IsEmpty() ? nullptr : defExt.c_str(), m_strTitle.c_str(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filterString.c_str());
        if (dlg.DoModal() != IDOK)
            return FALSE;
        path = dlg.GetPathName();
    }
    if (!OnSaveDocument(path.c_str()))
        return FALSE;
    // With bReplace FALSE the file is written as a copy, and the document keeps its own path and
    // title.
    if (bReplace)
        SetPathName(path.c_str());
    return TRUE;
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    // The title is the file name without its folder.
    int cut = std::max(m_strPathName.ReverseFind('/'), m_strPathName.ReverseFind('\\'));
    // For "map/plan.txt" cut is 3 and the title "plan.txt"; without a separator cut is -1, so the
    // whole name is kept.
    SetTitle(m_strPathName.Mid(cut + 1).c_str());
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* v : views_)
        if (CFrameWnd* f = v->GetParentFrame())
            f->OnUpdateFrameTitle(TRUE);
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Walks a copy because an OnUpdate that adds or removes views would upset a loop over views_
    // itself. A view added meanwhile is not told in this round.
    for (CView* v : std::vector<CView*>(views_))
        if (v != pSender)
            v->OnUpdate(pSender, lHint, pHint);
}

void CDocument::AddView(CView* pView)
{
    // Adding a view twice has no effect, so each view is updated once per change.
    if (std::find(views_.begin(), views_.end(), pView) != views_.end())
        return;
    views_.push_back(pView);
    pView->m_pDocument = this;
}

// May delete the document: after removing the last view with m_bAutoDelete set, the caller must
// not use it again. An unknown view is ignored.
void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(views_.begin(), views_.end(), pView);
    if (it == views_.end())
        return;
    views_.erase(it);
    pView->m_pDocument = nullptr;
    // A document without views closes, unless it is being closed already.
    if (views_.empty() && m_bAutoDelete)
        OnCloseDocument();
}

CView* CDocument::GetNextView(UINT_PTR& pos) const
{
    // The position is the index plus one: three views give 1, 2, 3, then 0.
    if (pos == 0 || pos > views_.size()) {
        pos = 0;
        return nullptr;
    }
    CView* v = views_[pos - 1];
    pos = pos < views_.size() ? pos + 1 : 0;
    return v;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // The document's own handlers come first; the template sees only what they leave.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

}  // namespace vesk
