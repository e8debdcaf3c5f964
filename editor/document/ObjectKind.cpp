#include "editor/document/ObjectKind.h"

#include <cstring>

#include "platform/base/Object.h"

namespace {

bool IsKindOfName(const vesk::CObject* obj, const char* name)
{
    for (const vesk::CRuntimeClass* c = obj->GetRuntimeClass(); c; c = c->m_pBaseClass)
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return true;
    return false;
}

}  // namespace

DrawKind KindOf(const vesk::CObject* obj)
{
    if (!obj)
        return DrawKind::Other;
    // The old database symbol is tested before the new one: neither derives
    // from the other, but the order keeps the answer exact either way.
    static constexpr struct {
        const char* name;
        DrawKind kind;
    } kinds[] = {
        {"CDrawGlarvinZav", DrawKind::OldDatabaseSymbol},
        {"CDrawGlarvin", DrawKind::DatabaseSymbol},
        {"CDrawBliss", DrawKind::Bliss},
        {"CDrawOleObj", DrawKind::Embedded},
        {"CDrawFiguur", DrawKind::Picture},
        {"CDrawText", DrawKind::Text},
    };
    for (const auto& k : kinds)
        if (IsKindOfName(obj, k.name))
            return k.kind;
    return DrawKind::Other;
}
