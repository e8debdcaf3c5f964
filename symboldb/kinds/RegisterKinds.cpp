#include "symboldb/kinds/RegisterKinds.h"

#include "symboldb/kinds/barcode/TBarcodeDB.h"
#include "symboldb/kinds/blisselements/TBlissDBEx.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/TSignPSDB.h"

namespace vesk::glarvin {

void RegisterDatabaseKinds()
{
    RegisterBarcodeDB();
    RegisterBlissDBEx();
    RegisterGlyphDB();
    RegisterSignPSDB();
}

}  // namespace vesk::glarvin
