#pragma once
// CDocument: the data behind one or more views. It keeps its path, title and
// modified flag, reads and writes itself through the archive (Serialize), and
// tells its views about changes (UpdateAllViews). Saving writes a new file and
// renames it over the old one, so a failed save leaves the old file.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/CmdTarget.h"

namespace vesk {

class CView;
class CFrameWnd;
class CDocTemplate;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    // Closes every frame showing the document, then deletes it (when
    // m_bAutoDelete).
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks whether to save a modified document: TRUE to go on (saved or not
    // wanted), FALSE to stop.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Saves under the path (or asks for one when empty or bReplace and no path).
    virtual BOOL DoSave(const char* lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    // Tells the user that a file could not be read or written; knows the
    // "disk full" cause.
    virtual void ReportSaveLoadException(const char* lpszPathName, const CException* e, BOOL bSaving, UINT nIDPDefault);

    const CString& GetPathName() const { return m_strPathName; }
    // bAddToMRU: also into the program's recent-file list.
    virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* lpszTitle);
    BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified != 0; }

    // Every view except pSender gets OnUpdate(pSender, lHint, pHint).
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& Views() const { return views_; }
    CView* GetFirstView() const { return views_.empty() ? nullptr : views_.front(); }
    // Position-style walk over the views (0 ends it).
    UINT_PTR GetFirstViewPosition() const { return views_.empty() ? 0 : 1; }
    CView* GetNextView(UINT_PTR& pos) const;

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    CString m_strPathName;
    CString m_strTitle;
    bool m_bModified = false;
    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

private:
    std::vector<CView*> views_;
};

}  // namespace vesk
