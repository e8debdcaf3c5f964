/*
 * Calls the registration routine of eleven database kinds, one after another. Nothing here
 * discovers kinds by itself: a kind added to the library needs its header included and its call
 * placed in this list.
 */
#include "symboldb/kinds/RegisterKinds.h"

#include "symboldb/kinds/barcode/TBarcodeDB.h"
#include "symboldb/kinds/blisselements/TBlissDBEx.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/TSignPSDB.h"
#include "symboldb/kinds/blissvocab/BlissDB.h"
#include "symboldb/kinds/dialect/DialectDb.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/pcs/PCSDB.h"
#include "symboldb/kinds/pictures/ImgDB.h"
#include "symboldb/kinds/sound/SoundDB.h"
#include "symboldb/kinds/texts/TextDB.h"

namespace vesk::glarvin {

void RegisterDatabaseKinds()
{
    RegisterBarcodeDB();
    RegisterBlissDBEx();
    RegisterGlyphDB();
    RegisterSignPSDB();
    RegisterNamesDB();
    RegisterTextDB();
    RegisterImgDB();
    RegisterPCSDB();
    RegisterSoundDB();
    RegisterBlissDB();
    RegisterDialectDb();
}

}  // namespace vesk::glarvin
