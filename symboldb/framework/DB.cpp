#include "symboldb/framework/DB.h"

#include "symboldb/framework/DwFileIO.h"

namespace vesk::glarvin {

bool TDB::Open(bool forEdit) { return owner_->Open(forEdit); }

bool TDB::Save() { return !owner_->Modified() || owner_->Save(); }

}  // namespace vesk::glarvin
