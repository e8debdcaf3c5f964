#pragma once
// The editor's command line: the last plain argument names the sheet set to
// open; the flags "C" and "c" are accepted and, like any other flag, change
// nothing.

#include <string>
#include <vector>

#include "platform/ui/WinApp.h"

class CCommandline : public vesk::CCommandLineInfo {
public:
    void ParseParam(const char* pszParam, vesk::BOOL bFlag, vesk::BOOL bLast) override;

    // Hands each argument to ParseParam. "-x" is a flag, and so is "/x"
    // without a further slash; "/home/..." is a path, as on this system
    // paths begin with a slash.
    void ParseArguments(const std::vector<std::string>& args);
    static bool IsFlag(const std::string& arg);
    // The file ParseArguments takes, as the system gave its name; empty when none.
    static std::string LastFileArgument(const std::vector<std::string>& args);
};
