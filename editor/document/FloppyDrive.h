#pragma once
// Drive A of the sheet sets: a removable-media folder named in the editor's
// profile (section "Default", entry "floppy"). Empty means the machine has no
// floppy drive, and paths on A: then resolve to nothing.

namespace vesk {
class Profile;
}

// Maps drive A to the folder of the setting; true when one is set.
bool MapFloppyDrive(const vesk::Profile& profile);
