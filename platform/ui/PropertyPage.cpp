/*
 * A dialog page that keeps its own modified flag and tells its sheet, if any, whenever that is set
 * or cleared.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/base/StringTable.h"
#include "platform/ui/PropertySheet.h"

namespace vesk {

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), captionId_(nIDCaption) {}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    modified_ = bChanged != 0;
    if (sheet_)
        sheet_->PageModified();
}

CString CPropertyPage::GetCaption() const
{
    // Id 0 means no caption was given: the template's own serves, or an empty one without a
    // template.
    if (captionId_)
        return LoadString(captionId_);
    const DialogTemplate* t = FindDialogResource(GetTemplateId());
    return t ? CString::FromUtf8(t->caption) : CString();
}

}  // namespace vesk
