#pragma once
// Starting another program and waiting for it, as the tools and the about
// box do. Arguments are passed as a list (no shell); a program that cannot
// be started is reported through the result, not to the user.

#include <string>
#include <vector>

#include "platform/base/Result.h"

namespace vesk {

struct ProcessResult {
    int exitCode = 0;
    bool signalled = false;  // ended by a signal (exitCode holds the signal)
};

// Starts `program` (a path, or a name looked up in PATH) with `args` and
// waits for it to end, without running the message loop meanwhile.
Result<ProcessResult> RunProcessAndWait(const std::string& program, const std::vector<std::string>& args);

// Starts `program` and returns at once; a helper thread reaps the child.
Status StartProcess(const std::string& program, const std::vector<std::string>& args);

// The full path of a program found in PATH (or the path itself when it
// names an executable file); empty when there is none.
std::string FindProgram(const std::string& program);

}  // namespace vesk
