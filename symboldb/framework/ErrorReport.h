#pragma once
// The report of an error that reached the top of the program: the program
// file, its version and times, the message and, when a map names it, the
// place. It goes to standard error and an ".err" file in the temporary
// folder, onto the clipboard and into a message box where a desktop runs.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

namespace vesk::glarvin {

class TicMapFile;

// The lines of the report; map may be null (no location lines then).
std::vector<CString> BuildErrorReport(const CString& message, std::uint64_t address, const TicMapFile* map);
// Shows and stores the report; answers the text as shown, closing lines included.
// Without showBox only the report file and standard error get the text.
CString ShowErrorReport(const std::vector<CString>& lines, const CString& caption, bool showBox = true);
void ReportException(const CString& message, std::uint64_t address);
// The report of an error caught inside a routine that carries on afterwards: the message
// names the routine. A repeated error (a picture that fails at every paint) is written to
// the report file each time but shown once.
void ReportRoutineException(const CString& routine, const CString& message);
// Where ShowErrorReport writes its ".err" file.
CString ErrorReportFileName();

// The handler for errors nobody caught: report, then end the process with exit code 1.
// Install keeps the handler it replaces; Uninstall puts it back.
void InstallErrorReportHandler();
void UninstallErrorReportHandler();

}  // namespace vesk::glarvin
