#pragma once
// A seam for tests of the save path: every step of a whole-file save asks
// here first, so that a test can fail the save, or end the process, at any
// step and then check that the old file or the new one is there, whole.
// Nothing is installed outside tests, and then every step simply goes on.

namespace vesk {

enum class SaveStep {
    Write,       // one write of bytes into the new file
    Flush,       // an explicit flush asked for by the writer
    Sync,        // the new file's contents forced to the disk
    Close,       // the new file closed
    Rename,      // the new file renamed over the old one
    SyncFolder,  // the folder forced to the disk, so that the rename lasts
};

const char* SaveStepName(SaveStep step);

class SaveFaults {
public:
    virtual ~SaveFaults() = default;
    // 0 lets the step go on; an errno value fails the step with that error.
    virtual int Before(SaveStep step) = 0;
};

// Installs faults for its lifetime (one at a time, for the whole process).
class ScopedSaveFaults {
public:
    explicit ScopedSaveFaults(SaveFaults& faults);
    ~ScopedSaveFaults();
    ScopedSaveFaults(const ScopedSaveFaults&) = delete;
    ScopedSaveFaults& operator=(const ScopedSaveFaults&) = delete;

private:
    SaveFaults* previous_;
};

// What the installed faults say about this step (0 when none are installed).
int SaveFaultBefore(SaveStep step);

}  // namespace vesk
