#pragma once
// CLogFile: diagnostic entries appended to daily text files in the temporary
// folder: "Zav.log" for errors and events, "ZavInfo.log" for information.
// An entry is built in a buffer and appended in one write; a file whose first
// line is not today's date is started afresh.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Object.h"

class CLogFile : public vesk::CObject {
    DECLARE_DYNAMIC(CLogFile)

public:
    enum Kind { kNone = 0, kError = 1, kEvent = 2, kInformation = 3 };
    // After failed writes the buffer keeps at most this much, newest entries first.
    static constexpr int kMaxKeptBytes = 64 * 1024;

    void WriteEntry(int kind, std::uint32_t code, const vesk::CString& information, const vesk::CString& fileName,
                    const vesk::CString& function, int line);

    void AppendText(const vesk::CString& text);
    void AppendLine(const vesk::CString& text);
    void AppendNewLine();
    void AppendChar(char ch);
    void AppendTabs(int count);
    void AppendNumber(int n);
    void AppendNumberLine(int n);
    void AppendHeader();
    void AppendSource(const vesk::CString& fileName, const vesk::CString& function, int line);
    void AppendMessage(int kind, std::uint32_t code, const vesk::CString& information);
    void ClearText() { text_.Empty(); }
    const vesk::CString& GetText() const { return text_; }

    // "%d-%m-%y  %H:%M:%S" or "%d-%m-%y" of the injectable clock's local time.
    static vesk::CString GetDateTimeText(bool withTime);
    // The system's text for an error number with a line break, or
    // "Unknown Error" and a line break.
    static vesk::CString GetErrorText(std::uint32_t code);
    static vesk::CString GetEventText();
    vesk::CString GetLogPath(int kind) const;

    // Appends the buffer to the kind's file; false when the file could be
    // neither opened nor created, or the write failed.
    bool WriteToFile(int kind, std::uint32_t code);

    // The first of the candidates that is an existing folder, else the current
    // folder. The log uses TMPDIR, TMP and /tmp, in that order.
    static std::string ChooseFolder(const std::vector<std::string>& candidates);

private:
    std::string LogFileName(int kind) const;
    void KeepBounded();

    vesk::CString text_;
    bool failureShown_ = false;
};
