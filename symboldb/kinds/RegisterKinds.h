#pragma once

namespace vesk::glarvin {

// Makes every database kind of the library known to the registry by class name.
void RegisterDatabaseKinds();

}  // namespace vesk::glarvin
