#pragma once
// The symbol and embedded object kinds as the sheet documents reach them:
// registration of their classes with the archive, and the makers that the
// cell commands and the conversion of old database symbols call.

#include <memory>

#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjects.h"

// Makes sure the archive can create CDrawBliss, CDrawGlarvin, CDrawGlarvinZav,
// CDrawOleObj and CDrawItem by name (a static library drops classes nobody
// refers to), and adds the texts these objects show. Harmless to call again.
void RegisterSymbolObjectClasses();

// Sets the text place of a symbol or embedded object; other kinds are left alone.
void SetSymbolTextPlace(CDrawObj& obj, int place);

class SymbolObjectFactory : public IOldSymbolConverter, public ISymbolObjects {
public:
    // An old database symbol of the database that moved, as a new symbol of
    // the same cell; null for anything else.
    std::unique_ptr<CDrawObj> Convert(const CDrawObj& old, CVeskDoc& owner) override;
    std::unique_ptr<CDrawObj> MakeBliss(const vesk::gfx::Rect& position, int number, int sizePercent,
                                        int placePosition, const vesk::CString& word) override;
    std::unique_ptr<CDrawObj> MakeGlarvin(const vesk::gfx::Rect& position, int databaseId, int conceptCode,
                                          int synonym, const vesk::CString& text) override;
};

// Registers the classes and hands the factory and the text-place setter to app.
// The factory must outlive app's use of it.
void InstallSymbolObjects(SheetApp& app, SymbolObjectFactory& factory);
