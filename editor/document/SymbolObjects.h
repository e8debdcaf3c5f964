#pragma once
// What the sheet documents need of the symbol objects (Bliss symbols and
// database symbols), which SymbolObjectFactory makes.

#include <memory>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"

class CDrawObj;
class CVeskDoc;

// Makes the new database symbol (database 0x7718A115) that stands for an old
// one of the retired database 0x0BE8B525 (the symbol objects supply it); null
// when obj is not such an old symbol.
class IOldSymbolConverter {
public:
    virtual ~IOldSymbolConverter() = default;
    virtual std::unique_ptr<CDrawObj> Convert(const CDrawObj& old, CVeskDoc& owner) = 0;
};

// Makes the symbol objects.
class ISymbolObjects {
public:
    virtual ~ISymbolObjects() = default;
    virtual std::unique_ptr<CDrawObj> MakeBliss(const vesk::gfx::Rect& position, int number, int sizePercent,
                                                int placePosition, const vesk::CString& word) = 0;
    virtual std::unique_ptr<CDrawObj> MakeGlarvin(const vesk::gfx::Rect& position, int databaseId, int conceptCode,
                                                  int synonym, const vesk::CString& text) = 0;
};
