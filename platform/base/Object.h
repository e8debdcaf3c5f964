#pragma once
// CObject: the root of every class the archive stores, with its run-time class
// record and the kind test.

#include "platform/base/RuntimeClass.h"

namespace vesk {

class CArchive;

class CObject {
public:
    virtual ~CObject() = default;

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }

    // Writes or reads the object's own record by the archive's direction.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }
    bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != kNotSerializable; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

}  // namespace vesk
