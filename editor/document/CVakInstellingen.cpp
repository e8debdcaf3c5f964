/*
 * Saves and loads one cell's own colour.
 */
#include "editor/document/CVakInstellingen.h"

#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(CVakInstellingen, vesk::CObject, 0)

void CVakInstellingen::Serialize(vesk::CArchive& ar)
{
    // No version check: loaders skip this call for older files.
    if (ar.IsStoring())
        ar << m_crColour;
    else
        ar >> m_crColour;
}
