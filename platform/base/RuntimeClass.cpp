/*
 * Keeps a process-wide map from class name to class record, so that an object can be made from a
 * name alone. ClassRegistrar objects add and remove entries; lookups take the same mutex, and the
 * factory runs after that lock is released.
 */
#include "RuntimeClass.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/base/Object.h"

namespace vesk {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

// Built on first use, because registrars run during static initialisation.
Registry& registry()
{
    // Not deleted, so registrars destroyed at process exit still find a live map and mutex.
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", kNotSerializable, nullptr, nullptr};

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(std::string_view name)
{
    const CRuntimeClass* c = FromName(name);
    return c ? c->CreateObject() : nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* c)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.byName[c->m_lpszClassName] = c;
}

void CRuntimeClass::Unregister(const CRuntimeClass* c)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(c->m_lpszClassName);
    // A later class may have taken the name; its entry must survive the earlier one's removal.
    if (it != r.byName.end() && it->second == c)
        r.byName.erase(it);
}

}  // namespace vesk
