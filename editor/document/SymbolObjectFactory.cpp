/*
 * Makes the Bliss and database symbol objects for the sheet documents and connects them to the
 * application. InstallSymbolObjects registers the classes first, then gives the app one factory
 * under two pointers, together with the text-place setter. The makers return objects owned by the
 * caller, with fields set from the arguments.
 */
#include "editor/document/SymbolObjectFactory.h"

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawGlarvinZav.h"
#include "editor/document/CDrawItem.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CVeskDoc.h"
#include "platform/base/StringTable.h"

namespace {

constexpr vesk::StringTableEntry kFactoryStrings[] = {
    {CDrawGlarvin::kIdsNotInDatabase, "\n\nDit Glarvin symbool staat niet in de database."},
};

}  // namespace

void RegisterSymbolObjectClasses()
{
    // Referring to each class keeps its registration in the program.
    static const vesk::CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CDrawBliss), RUNTIME_CLASS(CDrawGlarvin), RUNTIME_CLASS(CDrawGlarvinZav),
        RUNTIME_CLASS(CDrawOleObj), RUNTIME_CLASS(CDrawItem),
    };
    // A class is registered only when its name is not found yet, so a second call adds no second
    // entry.
    for (const vesk::CRuntimeClass* c : classes)
        if (!vesk::CRuntimeClass::FromName(c->m_lpszClassName))
            vesk::CRuntimeClass::Register(c);
    // A text the program already has is kept.
    for (const auto& entry : kFactoryStrings)
        if (!vesk::HasString(entry.id))
            vesk::RegisterStringTable(std::span(&entry, 1));
}

void SetSymbolTextPlace(CDrawObj& obj, int place)
{
    // The text place is set through the concrete type, hence one cast per kind; an object that
    // fits none of them falls through unchanged.
    if (auto* bliss = dynamic_cast<CDrawBliss*>(&obj))
        bliss->m_nTextPlace = place;
    else if (auto* symbol = dynamic_cast<CDrawGlarvin*>(&obj))
        symbol->m_nTextPlace = place;
    else if (auto* embedded = dynamic_cast<CDrawOleObj*>(&obj))
        embedded->m_nTextPlace = place;
}

std::unique_ptr<CDrawObj> SymbolObjectFactory::Convert(const CDrawObj& old, CVeskDoc& owner)
{
    // The cast gives null for every other kind of object. An old symbol decides by its own
    // database id, so the result can still be null here.
    const auto* zav = dynamic_cast<const CDrawGlarvinZav*>(&old);
    if (!zav)
        return nullptr;
    return zav->Convert(&owner);
}

std::unique_ptr<CDrawObj> SymbolObjectFactory::MakeBliss(const vesk::gfx::Rect& position, int number,
                                                         int sizePercent, int placePosition,
                                                         const vesk::CString& word)
{
    auto bliss = std::make_unique<CDrawBliss>(position);
    bliss->m_nBlissNr = number;
    bliss->m_nSize = sizePercent;
    bliss->m_nFlags = placePosition;
    // All three texts start equal. They must agree in a stored record: on reading, a base text
    // that differs from the word replaces both the word and the display text.
    bliss->m_strWord = word;
    bliss->m_strDisplayText = word;
    bliss->m_text = word;
    return bliss;
}

std::unique_ptr<CDrawObj> SymbolObjectFactory::MakeGlarvin(const vesk::gfx::Rect& position, int databaseId,
                                                           int conceptCode, int synonym, const vesk::CString& text)
{
    auto symbol = std::make_unique<CDrawGlarvin>(position);
    symbol->m_nDatabaseId = databaseId;
    symbol->m_nConceptCode = conceptCode;
    symbol->m_nSynonym = synonym;
    symbol->m_strFirstText = text;
    symbol->m_strSecondText = text;
    return symbol;
}

void InstallSymbolObjects(SheetApp& app, SymbolObjectFactory& factory)
{
    RegisterSymbolObjectClasses();
    // The app holds plain pointers to the one factory: as converter of old symbols and as maker of
    // new ones.
    app.m_pOldSymbols = &factory;
    app.m_pSymbols = &factory;
    app.m_setTextPlace = &SetSymbolTextPlace;
}
