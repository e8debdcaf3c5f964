/*
 * Builds a document, its frame and its view from three factory functions and tracks the documents
 * in creation order. Opening goes from document to frame to contents to the first view update, and
 * a failure on the way gives null. The list and each document's m_pDocTemplate point at each
 * other, so adding and removing must change both sides.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace vesk {

CDocTemplate::CDocTemplate(UINT nIDResource, std::function<CDocument*()> makeDocument, std::function<CFrameWnd*()> makeFrame,
                           std::function<CView*()> makeView)
    : m_nIDResource(nIDResource), makeDocument_(std::move(makeDocument)), makeFrame_(std::move(makeFrame)), makeView_(std::move(makeView))
{
}

CDocTemplate::~CDocTemplate()
{
    if (CWinApp* app = AfxGetApp())
        app->RemoveDocTemplate(this);
    // Documents may outlive the template; clearing the pointer keeps their destructors from
    // calling back into it.
    for (CDocument* d : docs_)
        d->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    const CString all = LoadString(m_nIDResource);
    int start = 0;
    // Each pass skips one line break: in "A\nB\nC", index 1 moves start to 2, the next break is at
    // 3, and the part is "B".
    for (int i = 0; i < index; ++i) {
        int nl = all.Find('\n', start);
        if (nl < 0) {
            rString.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    int end = all.Find('\n', start);
    rString = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
    // A part that is present but empty counts as missing.
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    docs_.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    std::erase(docs_, pDoc);
    // A document that has since joined another template keeps that link.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::GetNextDoc(UINT_PTR& pos) const
{
    // Positions are one-based so that 0 can mean the end: two documents give 1, 2, then 0. A
    // position past the end also stops the walk.
    if (pos == 0 || pos > docs_.size()) {
        pos = 0;
        return nullptr;
    }
    CDocument* d = docs_[pos - 1];
    pos = pos < docs_.size() ? pos + 1 : 0;
    return d;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* doc = makeDocument_ ? makeDocument_() : nullptr;
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    CFrameWnd* frame = makeFrame_ ? makeFrame_() : nullptr;
    if (!frame)
        return nullptr;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        child->m_pTemplate = this;
    CCreateContext context;
    context.m_pNewViewClass = makeView_;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (pFrame)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty())
        name = "Naamloos";
    // The counter goes up on each call and never back, so a closed document's number is not used
    // again by this template.
    pDocument->SetTitle((name + CString::Format("%d", ++untitledCount_)).c_str());
}

CDocument* CDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // The document outlives a failed frame so that it can be cleaned up here.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // With the flag off, losing the last view does not make the document delete itself, so the
    // delete below stays the only one.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();  // the document goes with its only frame
            return nullptr;
        }
        // Done only after a successful load, since by default this also puts the path in the
        // recent-file list.
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document removes it from docs_, so the loop walks a copy.
    for (CDocument* d : std::vector<CDocument*>(docs_))
        d->OnCloseDocument();
}

BOOL CDocTemplate::SaveAllModified()
{
    // Documents saved before a refusal stay saved.
    for (CDocument* d : std::vector<CDocument*>(docs_))
        if (!d->SaveModified())
            return FALSE;
    return TRUE;
}

}  // namespace vesk
