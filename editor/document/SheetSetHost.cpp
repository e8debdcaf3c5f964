/*
 * Opens, lists, saves and closes sheets as CVeskDoc documents, going through the sheet template
 * except to close a single sheet.
 */
#include "editor/document/SheetSetHost.h"

#include "editor/document/CVeskDoc.h"
#include "platform/ui/DocTemplate.h"

CVeskDoc* SheetSetHost::OpenSheet(const vesk::CString& path, bool visible)
{
    if (!template_)
        return nullptr;
    // Null also when the opened document is not a CVeskDoc.
    return dynamic_cast<CVeskDoc*>(template_->OpenDocumentFile(path.c_str(), visible ? TRUE : FALSE));
}

CVeskDoc* SheetSetHost::NewSheet()
{
    if (!template_)
        return nullptr;
    return dynamic_cast<CVeskDoc*>(template_->OpenDocumentFile(nullptr));
}

std::vector<CVeskDoc*> SheetSetHost::Sheets() const
{
    std::vector<CVeskDoc*> out;
    if (template_)
        for (vesk::CDocument* d : template_->Documents())
            if (auto* s = dynamic_cast<CVeskDoc*>(d))
                out.push_back(s);
    return out;
}

void SheetSetHost::CloseAllSheets()
{
    if (!template_)
        return;
    // Clearing the modified flags first marks the edits as discarded before the documents close.
    for (vesk::CDocument* d : template_->Documents())
        d->SetModifiedFlag(FALSE);
    template_->CloseAllDocuments(FALSE);
}

void SheetSetHost::CloseSheet(CVeskDoc* doc)
{
    if (!doc)
        return;
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
}

// With no template this answers false, the same as a save that failed.
bool SheetSetHost::SaveAllSheets() { return template_ && template_->SaveAllModified(); }
