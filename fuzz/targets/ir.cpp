// Links: Lumio
// An infrared code library as the cell-type dialog and the transfer meet it:
// the input is the index file, a group file and a data file, separated by a
// line "=====". Every brand, group and function is listed as the dialog lists
// them, each function's code is looked up by its id and its record read into
// the table the transfer sends, which is then written out.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "infrared/CDataIr.h"
#include "infrared/CIr.h"
#include "infrared/CLumioApp.h"
#include "platform/base/MessageBox.h"

using vesk::CString;
using BYTE = CDataIr::BYTE;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool pointed = (void(CLumioApp::Profile().WriteProfileString("ir", "path", CString(fuzz::Scratch().string()))), true);
    (void)pointed;
    vesk::ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const char* names[] = {"main.zavlibinfo", "groep.lumio", "codes.dat"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : names) {
        const size_t cut = std::min(rest.find("\n=====\n"), rest.size());
        fuzz::WriteScratch(name, {reinterpret_cast<const uint8_t*>(rest.data()), cut});
        rest.remove_prefix(std::min(rest.size(), cut + 7));
    }

    CDataIr catalogue;
    if (!catalogue.ReadFileMain())
        return 0;
    CIr table;
    int looked = 0;
    for (int m = 0; m < catalogue.MainCount(); ++m) {
        const BYTE mp = BYTE(m);
        CString brand;
        if (!catalogue.GetNameMain(&mp, &brand) || !catalogue.ReadFileGroupHeader(brand))
            continue;
        for (int g = 0; g < catalogue.GroupCount(); ++g) {
            const BYTE gp = BYTE(g);
            CString group;
            if (!catalogue.GetNameGroup(&gp, &brand, &group) || !catalogue.ReadFileGroup(group))
                continue;
            for (int s = 0; s < catalogue.SubCount() && looked < 300; ++s, ++looked) {
                const BYTE sp = BYTE(s);
                CString function;
                int code = 0, id = -1, slot = 0;
                if (!catalogue.GetNameGroupSub(&sp, &group, &function) || !catalogue.GetCodeGroupSub(&sp, &group, &code))
                    continue;
                if (!catalogue.GetId(&id, &brand, &group, &function))
                    continue;
                CString b, gr, f;
                (void)catalogue.GetName(id, &b, &gr, &f);
                if (table.Write(id, &slot) != IrTableFull && (slot < 1 || slot > CIr::kSlots))
                    std::abort();
            }
        }
    }
    if (table.Count() > 0 && table.ArrayToFile().IsEmpty())
        std::abort();
    return 0;
}
