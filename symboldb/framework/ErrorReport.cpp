/*
 * Builds the text of an error report and sends it to standard error, to a file and, on a desktop,
 * to the clipboard and a message box. Uncaught exceptions arrive through onTerminate, which then
 * ends the process; ReportRoutineException serves callers that carry on. Both ways collect the
 * lines with BuildErrorReport and hand them to ShowErrorReport.
 */
#include "symboldb/framework/ErrorReport.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <set>
#include <string>
#include <sys/stat.h>

#include "platform/base/Clock.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/ui/Clipboard.h"
#include "symboldb/framework/MapFile.h"
#include "symboldb/framework/VersionInfo.h"

namespace vesk::glarvin {

namespace {

constexpr const char* kSupportAddress = "helpdesk@vesk.nl";

CString formatTime(std::time_t t)
{
    // Local time, day first: 5 March 2024 at 14:07:09 gives 05-03-2024 14:07:09, whose 19
    // characters fit the buffer.
    const std::tm tm = localTime(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d-%m-%Y %H:%M:%S", &tm);
    return buf;
}

// A desktop to show the box and keep the clipboard: not in a headless or offscreen process.
bool interactive()
{
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    // Comparing only the first nine characters also matches a platform name that is followed by
    // options.
    if (qpa && CString(qpa).Left(9) == "offscreen")
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

std::terminate_handler& previousHandler()
{
    static std::terminate_handler h = nullptr;
    return h;
}

bool& installed()
{
    static bool flag = false;
    return flag;
}

[[noreturn]] void onTerminate()
{
    // This text stays when terminate was called without an exception or the exception does not
    // derive from std::exception.
    CString message = "Unknown exception";
    if (auto e = std::current_exception()) {
        // An exception_ptr gives no access to its content, so it is thrown again to let the catch
        // clauses read the text.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            message = ex.what();
        } catch (...) {
        }
    }
    try {
        ReportException(message, 0);
    } catch (...) {
    }
    // _Exit runs no static destructors or atexit functions, so nothing more works on the state the
    // failure left behind.
    std::_Exit(1);
}

}  // namespace

std::vector<CString> BuildErrorReport(const CString& message, std::uint64_t address, const TicMapFile* map)
{
    const CString program = HostFileName();
    std::vector<CString> lines;
    lines.push_back("File: " + program);
    lines.push_back("Version: " + HostVersionText());
    auto p = ResolvePath(program);
    struct stat st {};
    if (p && ::stat(p->c_str(), &st) == 0)
        lines.push_back("File time: " + formatTime(st.st_mtime));
    else
        lines.push_back("File time: FILE NOT FOUND \"" + program + "\"");
    lines.push_back("Current time: " + formatTime(clock().wallTime()));
    lines.push_back("");
    lines.push_back("Error message:");
    lines.push_back(message.Left(1024));
    if (map && map->Loaded()) {
        lines.push_back("");
        CString unit, routine;
        int line = 0;
        // The address is looked up as given first; the relocated lookup runs only when that finds
        // nothing.
        if (map->LookupAddress(address, unit, line, routine) || map->LookupAddressRelocated(address, unit, line, routine)) {
            lines.push_back("Error location:");
            lines.push_back(CString::Format("%s line %d: %s", unit.c_str(), line, routine.c_str()));
        } else {
            lines.push_back("Error location not found");
        }
    }
    return lines;
}

CString ErrorReportFileName()
{
    CString name = HostFileName();
    // Cuts behind the last separator of either kind. Without one both searches give -1 and the
    // whole name stays, so /opt/bin/app leads to app.err.
    name = name.Mid(std::max(name.ReverseFind('/'), name.ReverseFind('\\')) + 1);
    if (name.IsEmpty())
        name = "Glarvin32";
    // The user's folder, not the shared temporary one: the report is the user's.
    return ToStoredPath(UserFolder("log")) + "/" + name + ".err";
}

CString ShowErrorReport(const std::vector<CString>& lines, const CString& caption, bool showBox)
{
    CString text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    const bool desktop = showBox && interactive();
    // The clipboard gets the bare report, because the closing lines are added only afterwards.
    if (desktop)
        SetClipboardText(text);
    text += "\r\n\r\n(This message is also placed on the clipboard, please e-mail to ";
    text += kSupportAddress;
    text += ")";
    // On Linux the clipboard empties when the process ends, so the report is kept as well.
    std::cerr << text.ToUtf8() << std::endl;
    // The result of the write is dropped, so a report that cannot be stored still reaches the
    // message box.
    if (auto path = ResolvePath(ErrorReportFileName()))
        WriteFileAtomic(*path, text.str()).ok();
    if (desktop)
        messageBoxService().Show(text, caption.Left(63), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    return text;
}

void ReportException(const CString& message, std::uint64_t address)
{
    static TicMapFile map;
    map.LoadFromFile(TicMapFile::DefaultFileName());
    ShowErrorReport(BuildErrorReport(message, address, &map), "Toepassingsfout");
}

void ReportRoutineException(const CString& routine, const CString& message)
{
    static std::set<std::string> shown;
    static TicMapFile map;
    map.LoadFromFile(TicMapFile::DefaultFileName());
    const CString text = routine + ": " + message;
    // The key is routine and message together, so the same message from another routine gets a box
    // of its own. The set lasts as long as the process.
    const bool first = shown.insert(text.str()).second;
    ShowErrorReport(BuildErrorReport(text, 0, &map), "Toepassingsfout", first);
}

void InstallErrorReportHandler()
{
    // A second install would store onTerminate as its own predecessor, and Uninstall could no
    // longer bring back the real one.
    if (installed())
        return;
    previousHandler() = std::set_terminate(onTerminate);
    installed() = true;
}

void UninstallErrorReportHandler()
{
    if (!installed())
        return;
    std::set_terminate(previousHandler());
    installed() = false;
}

}  // namespace vesk::glarvin
