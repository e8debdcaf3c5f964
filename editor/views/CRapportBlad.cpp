/*
 * Builds a report as one growing string and writes it out in one go. Begin fixes the file name and
 * adds the head, the Append methods add to the end of m_strRapport, and Save writes the whole text
 * under that name, so Begin has to come first. Begin does not empty the text: a second call on the
 * same object puts another head behind what is there and changes the file name.
 */
#include "editor/views/CRapportBlad.h"

#include "platform/base/FileSystem.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"

using vesk::CString;

IMPLEMENT_SERIAL(CRapportBlad, vesk::CObject, 0)

namespace {
const char* const kLineEnd = "\r\n";
const char* YesNo(bool value) { return value ? "Ja" : "Nee"; }
}  // namespace

void CRapportBlad::Begin(const CString& path, std::int32_t number)
{
    // Path "set.x" with number 3 gives "set.x 3.txt". CRapportBladenDlg cuts at the last blank to
    // get the path back, so the blank has to stay.
    m_strFileName = path + " " + CString::Format("%d", number) + ".txt";
    Append("\t\t");
    AppendLine("Hollarin B.V. Marsk - Rapport Bladen");
    AppendLine("");
    AppendLine("");
    AppendLine(CString("Path Bestand:  ") + path);
    AppendLine("");
    AppendLine("");
    AppendNumberLine("BladNummer: ", number, false, true);
    AppendLine("");
}

void CRapportBlad::Append(const CString& text) { m_strRapport += text; }

void CRapportBlad::AppendLine(const CString& text)
{
    m_strRapport += text;
    m_strRapport += kLineEnd;
}

void CRapportBlad::AppendYesNo(const CString& label, bool value, bool tabAfter)
{
    // The tab comes last, so another label can follow on the same line: "A: " with true gives "A:
    // Ja" and a tab.
    m_strRapport += label;
    m_strRapport += YesNo(value);
    if (tabAfter)
        m_strRapport += '\t';
}

void CRapportBlad::AppendYesNoLine(const CString& label, bool value, bool tabBefore)
{
    m_strRapport += label;
    if (tabBefore)
        m_strRapport += '\t';
    m_strRapport += YesNo(value);
    m_strRapport += kLineEnd;
}

void CRapportBlad::AppendNumber(const CString& label, std::int32_t value, bool hex, bool tabAfter)
{
    // The cast shows a negative number by its bits: -1 becomes FFFFFFFF, and 255 becomes 000000FF.
    // m_strScratch is overwritten for each number and carries nothing from one call to the next.
    m_strScratch = hex ? HexText(static_cast<std::uint32_t>(value)) : CString::Format("%d", value);
    m_strRapport += label;
    m_strRapport += m_strScratch;
    if (tabAfter)
        m_strRapport += '\t';
}

void CRapportBlad::AppendNumberLine(const CString& label, std::int32_t value, bool hex, bool tabBefore)
{
    m_strScratch = hex ? HexText(static_cast<std::uint32_t>(value)) : CString::Format("%d", value);
    m_strRapport += label;
    if (tabBefore)
        m_strRapport += '\t';
    m_strRapport += m_strScratch;
    m_strRapport += kLineEnd;
}

CString CRapportBlad::HexText(std::uint32_t value) { return CString::Format("%08X", value); }

bool CRapportBlad::Save()
{
    const CString message = CString("Could not write to ") + m_strFileName;
    vesk::Result<std::filesystem::path> path = vesk::ResolvePath(m_strFileName);
    // A full disk or a failed rename counts as much as a file that cannot be
    // made: the user must know the report is not there.
    if (!path || !vesk::WriteFileAtomic(*path, m_strRapport.str())) {
        vesk::AfxMessageBox(message, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        // The user has been told by now; the caller only needs to stop, as Opslaan does.
        return false;
    }
    return true;
}
