/*
 * Passes a log failure text to the installed sink, or prints it on stderr when the sink is empty.
 */
#include "editor/shell/LogFailureNotice.h"

#include <cstdio>

namespace vesk {

namespace {
LogFailureSink& Sink()
{
    static LogFailureSink sink;
    return sink;
}
}  // namespace

void ShowLogFailureNotice(const CString& text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
}

void SetLogFailureSink(LogFailureSink sink) { Sink() = std::move(sink); }

}  // namespace vesk
