#pragma once
// The editor's resources as data: its string table, the menus and
// accelerators of the main frame and the three document kinds, the two
// toolbars with their drawn buttons, and the about box. Registered once at
// start-up (again is harmless).

void RegisterEditorResources();
