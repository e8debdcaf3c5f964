/*
 * Turns a sheet document into a readable report and puts finished reports on paper. The writer
 * fills a CRapportBlad from the document's settings and then its cells; the printer reads only the
 * text gathered there, so every report must be written before it is printed. Tabs stay in the text
 * and become spaces only on the page.
 */
#include "editor/views/SheetReport.h"

#include <string>

#include "editor/document/CVeskDoc.h"
#include "editor/views/CellTypeText.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/PrintJob.h"

using vesk::CString;

namespace {

const char* DisplayName(std::int32_t type)
{
    // Any value other than 1 or 2, 0 included, reads as "geen".
    switch (type) {
    case 1:
        return "symbool display";
    case 2:
        return "tekst display";
    default:
        return "geen";
    }
}

// The parts of a function text are separated by 0xFE on the device; the
// report shows them with a bar.
CString Readable(const CString& text)
{
    std::string s = text.str();
    for (char& c : s)
        if (static_cast<unsigned char>(c) == 0xFE)
            c = '|';
    return CString(s);
}

}  // namespace

void WriteSheetReport(CRapportBlad& r, const CVeskDoc& doc, const CString& setPath)
{
    const BladInstellingen& b = doc.m_blad;
    r.Begin(setPath, b.sheetNumber + 1);
    r.AppendNumberLine("Kolommen:", b.columns, false, true);
    r.AppendNumberLine("Rijen:", b.rows, false, true);
    // Only the low byte counts as the number of rows: 0x0102 is reported as 2.
    r.AppendNumberLine("Displayrijen:", b.displayRows & 0xFF, false, true);
    r.AppendLine(CString("Display:\t") + DisplayName(b.displayType));
    r.AppendYesNoLine("Display boven:", b.displayOnTop != 0, true);
    r.AppendNumberLine("Bladkleur:", static_cast<std::int32_t>(b.sheetColour), true, true);
    r.AppendNumberLine("Rasterkleur:", static_cast<std::int32_t>(b.gridColour), true, true);
    r.AppendNumberLine("Displaykleur:", static_cast<std::int32_t>(b.displayColour), true, true);
    r.AppendNumberLine("Wijzigingen:", b.changeCounter, false, true);
    r.AppendLine("");

    int used = 0;
    for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
        const CVakSpecial& vak = doc.m_vak[static_cast<std::size_t>(cell)];
        const CVakInstellingen& kleur = doc.m_kleur[static_cast<std::size_t>(cell)];
        const int objects = doc.m_objects[static_cast<std::size_t>(cell)].GetCount();
        // A text alone does not bring a cell into the report: with no objects, type 0 and no
        // colour of its own it is skipped, and not counted in the closing total either.
        if (objects == 0 && vak.m_nType == 0 && !kleur.HasOwnColour())
            continue;
        ++used;
        r.AppendNumber("Vak ", cell, false, true);
        r.AppendLine(CellTypeChoice(vak.m_nType));
        r.AppendNumberLine("\tObjecten:", objects, false, true);
        if (vak.m_nType != 0)
            r.AppendNumberLine("\tWaarde:", vak.m_nValue, false, true);
        if (!vak.m_strText.IsEmpty())
            r.AppendLine(CString("\tTekst:\t") + Readable(vak.m_strText));
        r.AppendYesNo("\tEigen kleur:\t", kleur.HasOwnColour(), kleur.HasOwnColour());
        if (kleur.HasOwnColour())
            r.Append(CRapportBlad::HexText(kleur.m_crColour));
        r.AppendLine("");
    }
    r.AppendLine("");
    r.AppendNumberLine("Vakken met inhoud:", used, false, true);
}

void PrintReportText(const std::vector<const CRapportBlad*>& reports, vesk::CPrintJob& job)
{
    constexpr int kMargin = 90;  // 15 mm at the print resolution
    constexpr int kLineHeight = 24;
    const vesk::gfx::Size page = job.PageSize();
    vesk::gfx::LOGFONT lf;
    lf.lfHeight = -18;
    lf.lfWeight = vesk::gfx::FW_NORMAL;
    lf.lfFaceName = "Courier New";
    const auto font = vesk::gfx::CreateFontIndirect(lf);

    vesk::gfx::RasterSurface surface(page.cx, page.cy);
    vesk::gfx::RasterBackend backend(surface, vesk::kPrintDpi);
    vesk::gfx::DeviceContext dc(backend);
    vesk::gfx::ScopedSelect select(dc, font);
    int y = kMargin;
    bool dirty = false;
    // The one surface serves all pages, so it goes to the job before the fill wipes it for the
    // next page.
    auto flush = [&] {
        job.AddPage(surface);
        surface.fill(vesk::gfx::RGB(255, 255, 255));
        y = kMargin;
        dirty = false;
    };
    for (const CRapportBlad* report : reports) {
        // Every sheet's report starts on a new page.
        if (dirty)
            flush();
        const std::string& text = report->Text().str();
        std::size_t start = 0;
        // A closing line break gives no extra empty line, because start then equals the text's
        // size. An empty report draws nothing and so takes no page.
        while (start < text.size()) {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            std::string line;
            for (char c : text.substr(start, end - start))
                if (c == '\t')
                    line.append(8 - line.size() % 8, ' ');
                else
                    line += c;
            // Tested before drawing, so a page that is exactly full is sent only when another line
            // follows, or by the last flush; no blank page trails the report.
            if (y + kLineHeight > page.cy - kMargin)
                flush();
            dc.TextOut(kMargin, y, CString(line));
            dirty = true;
            y += kLineHeight;
            start = end + 2;
        }
    }
    if (dirty)
        flush();
}
