#pragma once
// Document templates: a resource id (naming the menu, the accelerators and
// the document string) with the makers of a document, its frame and its
// view. A multi-document template keeps its documents in creation order.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Resources.h"

namespace vesk {

class CDocument;
class CFrameWnd;
class CView;

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CDocTemplate(UINT nIDResource, std::function<CDocument*()> makeDocument, std::function<CFrameWnd*()> makeFrame,
                 std::function<CView*()> makeView);
    ~CDocTemplate() override;

    // A template from the three classes (each default-constructible).
    template <class Doc, class Frame, class View>
    static std::unique_ptr<CDocTemplate> Make(UINT nIDResource)
    {
        return std::make_unique<CDocTemplate>(
            nIDResource, [] { return static_cast<CDocument*>(new Doc); },
            [] { return static_cast<CFrameWnd*>(new Frame); }, [] { return static_cast<CView*>(new View); });
    }

    UINT GetResourceId() const { return m_nIDResource; }
    const MenuResource* GetMenu() const { return FindMenuResource(m_nIDResource); }
    const AcceleratorTable* GetAccelerators() const { return FindAcceleratorResource(m_nIDResource); }
    // One part of the document string (parts separated by line breaks).
    BOOL GetDocString(CString& rString, DocStringIndex index) const;

    // Opens a file (or a new document when null) in a new document with its
    // own frame; null on failure (the frame and document are gone then).
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE);
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* pDocument);

    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);
    const std::vector<CDocument*>& Documents() const { return docs_; }
    // Position-style walk in creation order (0 ends it).
    UINT_PTR GetFirstDocPosition() const { return docs_.empty() ? 0 : 1; }
    CDocument* GetNextDoc(UINT_PTR& pos) const;

    // Every document closes without being asked to save.
    void CloseAllDocuments(BOOL bEndSession);
    // Each document's SaveModified in order; stops at the first that refuses.
    BOOL SaveAllModified();

    UINT m_nIDResource;

private:
    std::function<CDocument*()> makeDocument_;
    std::function<CFrameWnd*()> makeFrame_;
    std::function<CView*()> makeView_;
    std::vector<CDocument*> docs_;
    int untitledCount_ = 0;
};

// The multi-document kind is the only kind the suite uses.
using CMultiDocTemplate = CDocTemplate;

}  // namespace vesk
