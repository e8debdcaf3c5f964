#pragma once
// CRegisterCheck: backs up one of two settings branches to a file in the
// current folder, or puts the branch back from that file. An existing backup
// is never overwritten. Results: 0 success, -1 failure; no message is shown.

class CRegisterCheck {
public:
    enum Branch { kEditorBranch = 0, kSymbolLibraryBranch = 1 };
    enum Operation { kTest = 0, kSave = 1, kRestore = 2 };

    int Save(int branch) { return Run(branch, kSave); }
    int Restore(int branch) { return Run(branch, kRestore); }
    // Test only looks at the file and the key; it always answers -1.
    int Run(int branch, int operation);
};
