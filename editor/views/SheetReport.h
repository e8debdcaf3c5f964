#pragma once
// The report of a sheet set: per sheet its settings and every cell that holds
// something (objects, a function or a colour of its own), written through
// CRapportBlad; and the report's text printed on pages.

#include <vector>

#include "editor/views/CRapportBlad.h"

class CVeskDoc;
namespace vesk {
class CPrintJob;
}

// The report of one sheet of the set whose base path is setPath.
void WriteSheetReport(CRapportBlad& report, const CVeskDoc& doc, const vesk::CString& setPath);

// The reports' lines on A4 pages in a fixed-pitch font, as many lines to a
// page as fit; tabs stand to multiples of eight characters.
void PrintReportText(const std::vector<const CRapportBlad*>& reports, vesk::CPrintJob& job);
