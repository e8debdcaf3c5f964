#pragma once
// Run-time class records: a class's stored name, its schema, its base and a
// factory. Serialisable classes register by name so that the archive can
// create an object from the class name it reads.
//
// Declare a class in one line inside its body and one line in its .cpp:
//     class CDrawRect : public CDrawObj { DECLARE_SERIAL(CDrawRect) ... };
//     IMPLEMENT_SERIAL(CDrawRect, CDrawObj, 0)
// DECLARE_DYNCREATE/IMPLEMENT_DYNCREATE give creation by name without storage
// (schema 0xFFFF), DECLARE_DYNAMIC/IMPLEMENT_DYNAMIC only the kind test.
//
// Registration runs when the library holding the .cpp is loaded. A class whose
// object file is linked from a static library only when referenced must be
// referenced (RUNTIME_CLASS(X) anywhere will do) before its name can be read.

#include <cstdint>
#include <string_view>

namespace vesk {

class CObject;

// A schema that marks a class as creatable but never stored.
inline constexpr std::uint16_t kNotSerializable = 0xFFFF;

struct CRuntimeClass {
    const char* m_lpszClassName;
    std::uint16_t m_wSchema;
    CObject* (*m_pfnCreateObject)();  // null for classes that cannot be created
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of this name (exact case), or null.
    static const CRuntimeClass* FromName(std::string_view name);
    static CObject* CreateObject(std::string_view name);
    // Called by IMPLEMENT_DYNCREATE/IMPLEMENT_SERIAL; a later class of the same
    // name replaces the earlier (a reloaded library).
    static void Register(const CRuntimeClass* c);
    static void Unregister(const CRuntimeClass* c);
};

struct ClassRegistrar {
    const CRuntimeClass* c;
    explicit ClassRegistrar(const CRuntimeClass* cls) : c(cls) { CRuntimeClass::Register(cls); }
    ~ClassRegistrar() { CRuntimeClass::Unregister(c); }
};

}  // namespace vesk

#define RUNTIME_CLASS(name) (name::GetThisClass())

#define DECLARE_DYNAMIC(name)                                                      \
public:                                                                            \
    static const ::vesk::CRuntimeClass class##name;                                \
    static const ::vesk::CRuntimeClass* GetThisClass() { return &class##name; }    \
    const ::vesk::CRuntimeClass* GetRuntimeClass() const override { return &class##name; }

#define DECLARE_DYNCREATE(name)  \
    DECLARE_DYNAMIC(name)        \
    static ::vesk::CObject* CreateObject();

#define DECLARE_SERIAL(name) DECLARE_DYNCREATE(name)

#define VESK_IMPLEMENT_CLASS(name, base, schema, create) \
    const ::vesk::CRuntimeClass name::class##name = {#name, static_cast<std::uint16_t>(schema), create, RUNTIME_CLASS(base)};

#define IMPLEMENT_DYNAMIC(name, base) VESK_IMPLEMENT_CLASS(name, base, ::vesk::kNotSerializable, nullptr)

#define IMPLEMENT_DYNCREATE(name, base)                                         \
    ::vesk::CObject* name::CreateObject() { return new name; }                  \
    VESK_IMPLEMENT_CLASS(name, base, ::vesk::kNotSerializable, &name::CreateObject) \
    static const ::vesk::ClassRegistrar vesk_registrar_##name(&name::class##name);

#define IMPLEMENT_SERIAL(name, base, schema)                             \
    ::vesk::CObject* name::CreateObject() { return new name; }           \
    VESK_IMPLEMENT_CLASS(name, base, schema, &name::CreateObject)        \
    static const ::vesk::ClassRegistrar vesk_registrar_##name(&name::class##name);
