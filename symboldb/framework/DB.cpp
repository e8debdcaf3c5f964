#include "symboldb/framework/DB.h"

#include "symboldb/framework/DwFileIO.h"

namespace vesk::glarvin {

bool TDB::Open(bool forEdit) { return owner_->TDwFileIO::Open(forEdit); }

// The file object's own save: a database's Save is the one that calls this.
bool TDB::Save() { return !owner_->Modified() || owner_->TDwFileIO::Save(); }

}  // namespace vesk::glarvin
