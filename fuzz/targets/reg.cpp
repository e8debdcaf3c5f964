// Links: vesk_settings
// A ".reg" branch file put back into the settings: it either replaces the
// branch whole or leaves it as it was.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/RegBranchFile.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedMessageBoxes boxes;
    const auto file = fuzz::WriteScratch("branch.reg", {data, size});
    if (!ImportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Fuzz", file).ok())
        return 0;
    // What was imported exports again, and that file imports again.
    const auto back = fuzz::Scratch() / "back.reg";
    if (!ExportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Fuzz", back).ok() ||
        !ImportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Fuzz", back).ok())
        std::abort();
    return 0;
}
