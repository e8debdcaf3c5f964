/*
 * Passes messages to one process-wide sink, or to standard error as UTF-8 while none is installed.
 */
#include "SettingsMessages.h"

#include <cstdio>
#include <mutex>

namespace vesk {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

SettingsMessageSink& Sink()
{
    static SettingsMessageSink sink;
    return sink;
}

}  // namespace

SettingsMessageSink SetSettingsMessageSink(SettingsMessageSink sink)
{
    std::lock_guard lock(SinkMutex());
    SettingsMessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void ReportSettingsMessage(const CString& message)
{
    // The sink is copied and called with the mutex released, so it may itself report or install
    // another without a deadlock.
    SettingsMessageSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink)
        sink(message);
    else
        std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
}

}  // namespace vesk
