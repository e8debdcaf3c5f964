#pragma once
// The string tables of the two programs. Both use the same numbers for
// different texts, and the tests run both in one process, so each program
// has its own table instead of the process-wide one.

#include "platform/base/CString.h"

// The text of a string id, Windows-1252; empty for an unknown id.
vesk::CString ParvexString(unsigned id);
vesk::CString TramloString(unsigned id);
