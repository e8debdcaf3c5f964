/*
 * Takes cell texts apart at their first delimiter and joins them again; any later delimiter stays
 * in the second part.
 */
#include "editor/views/CellText.h"

#include "editor/document/CellType.h"

using vesk::CString;

CellText CellText::Split(const CString& text)
{
    const int sep = text.Find(TextSeparator);
    if (sep < 0)
        return {};
    return {text.Left(sep), text.Mid(sep + 1)};
}

CString CellText::Join() const
{
    return firstPart + TextSeparator + general;
}

WordFormText WordFormText::Split(const CString& firstPart)
{
    // "ab!cd" gives "ab!" and "cd".
    const int bang = firstPart.Find('!');
    if (bang < 0)
        return {CString(), firstPart};
    return {firstPart.Left(bang + 1), firstPart.Mid(bang + 1)};
}
