#pragma once
// Version information of program files and the library's debug trace. The
// version is the four-number stamp our build puts into every program and
// shared library; a file without one reads as 0.0.0.0.

#include <cstdint>
#include <functional>

#include "platform/base/CString.h"

namespace vesk::glarvin {

// Note the order: build before release, as callers have always had it.
void GetFileVersion(const CString& fileName, int& major, int& minor, int& build, int& release);
void GetHostVersion(int& major, int& minor, int& release, int& build);
// The format applied to major, minor, release and build.
CString FormatHostVersion(const char* format);
CString HostVersionText();
// The running program's file.
CString HostFileName();
// Keys "TranslationID", "Translation" or a string value such as "Comments"; empty when missing.
CString GetVersionString(const CString& fileName, const CString& key);
CString GetVersionComments(const CString& fileName);
CString GetVersionTranslation(const CString& fileName);

// Debug lines start with "*"; they go to standard error unless a sink is set.
void DebugOut(const CString& text);
void DebugOutIfActive(const CString& text);
void DebugOutException(const CString& unit, const CString& routine, const std::exception& e);
bool DebugActive();
void SetDebugActive(bool active);
// Reads "OdsActive" under the user's "\SOFTWARE\Tolvanic" and, when set, writes the program's path and version.
void InitDebugFlag();
using DebugSink = std::function<void(const CString&)>;
// Returns the previous sink; an empty one restores standard error.
DebugSink SetDebugSink(DebugSink sink);

}  // namespace vesk::glarvin
