#pragma once
// Names of the files of a sheet set.

#include "platform/base/CString.h"

// The path up to the first '.' of its file-name part: a dot in a folder name
// is part of the folder, not an extension.
vesk::CString StripExtension(const vesk::CString& path);
// base + ".K0" + n for n below 10, else base + ".K" + n (n is 1-based).
vesk::CString BladFileName(const vesk::CString& base, int n);
// base + ".IDVESK": the identification file of a set on a disk.
vesk::CString IdFileName(const vesk::CString& base);
