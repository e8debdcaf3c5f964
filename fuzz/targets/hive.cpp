// Links: vesk_settings
// A settings hive file as another program (or a hand edit) left it. A file
// that reads is changed and saved, and what was saved must read back with the
// change: the writer may never produce a file its own reader refuses.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Hive.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const auto file = fuzz::WriteScratch("user.reg", {data, size});
    std::optional<RegNode> before;
    {
        Hive hive(file, "HKEY_CURRENT_USER");
        if (!hive.read([&](const RegNode& tree) { before = tree; }).ok() || boxes.count() != 0)
            return 0;
        const Status changed = hive.modify([](RegNode& tree) -> Result<bool> {
            tree.findOrAddSub("Software").setValue(RegValue::Dword("fuzz", 42));
            return true;
        });
        if (!changed.ok())
            std::abort();
    }
    Hive again(file, "HKEY_CURRENT_USER");
    bool same = false;
    if (!again.read([&](const RegNode& tree) {
            RegNode want = *before;
            want.findOrAddSub("Software").setValue(RegValue::Dword("fuzz", 42));
            same = tree == want;
        }).ok() || !same)
        std::abort();
    return 0;
}
