/*
 * Holds one process-wide pointer to the installed faults and asks them before a save step; with
 * none installed the answer is 0.
 */
#include "SaveFaults.h"

#include <atomic>

namespace vesk {

namespace {
std::atomic<SaveFaults*> g_faults{nullptr};
}

const char* SaveStepName(SaveStep step)
{
    switch (step) {
    case SaveStep::Write: return "write";
    case SaveStep::Flush: return "flush";
    case SaveStep::Sync: return "sync";
    case SaveStep::Close: return "close";
    case SaveStep::Rename: return "rename";
    case SaveStep::SyncFolder: return "sync folder";
    }
    return "?";
}

// Keeps the outer faults for the destructor to put back, so nested scopes must end in reverse
// order.
ScopedSaveFaults::ScopedSaveFaults(SaveFaults& faults) : previous_(g_faults.exchange(&faults)) {}

ScopedSaveFaults::~ScopedSaveFaults() { g_faults.store(previous_); }

int SaveFaultBefore(SaveStep step)
{
    SaveFaults* f = g_faults.load();
    return f ? f->Before(step) : 0;
}

}  // namespace vesk
