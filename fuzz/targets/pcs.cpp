// Links: glarvin_kinds glarvin_framework
// A picture-symbol file (".pcs") as one part of a picture-symbol database of
// the configuration: header and index read, then every symbol's names read,
// its bitmap unpacked and decoded, measured and drawn into a small canvas.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/kinds/pcs/PCSDB.h"

using namespace vesk;
using namespace vesk::glarvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterPCSDB(), true);
    (void)registered;
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    (void)fuzz::WriteScratch("Foodc.pcs", {data, size});
    // Codes 2001.. for the first symbols, and one beyond any the file can hold.
    const std::string codes = "2001\t1\r\n2002\t2\r\n2003\t3\r\n2004\t4\r\n2005\t5\r\n2006\t6\r\n2099\t100000\r\n";
    (void)fuzz::WriteScratch("codes.txt", {reinterpret_cast<const uint8_t*>(codes.data()), codes.size()});
    const std::string ini = "[Symbolen]\r\nClass=TPCSDB\r\nID=102\r\nPath=" + ToStoredPath(fuzz::Scratch()).str() +
                            "\\\r\nDBFileName=codes.txt\r\nCCFile=codes.txt\r\nLanguage=1\r\n";
    const auto iniFile = fuzz::WriteScratch("Glarvin.ini", {reinterpret_cast<const uint8_t*>(ini.data()), ini.size()});
    TGlarvinIniFile config(ToStoredPath(iniFile));
    std::unique_ptr<TDatabase> opened;
    if (!CreateDatabaseFromIni(config, "Symbolen", opened, omRead | omNoWarnings))
        return 0;
    auto* db = dynamic_cast<TPCSDB*>(opened.get());
    if (!db)
        return 0;

    gfx::RasterSurface surface(64, 48, gfx::RGB(255, 255, 255));
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas{dc};
    TIntegerList list;
    db->GetCCList(list);
    for (int i = 0; i < list.Count(); ++i) {
        const int cc = list.Get(i);
        CString name;
        // The library's exports run under a guard that turns a broken symbol into an error answer.
        try {
            (void)db->GetDescription(cc, 1, name);
            std::uint8_t kind = 0;
            (void)db->GetDataType(cc, kind);
            TListObject* item = nullptr;
            if (db->GetData(cc, 1, item) && item) {
                int w = 0, h = 0;
                (void)db->GetItemSize(item, {}, w, h);
                (void)db->GetScaledItemSize(item, {}, 40, w, h);
                (void)db->DrawH(canvas, {0, 0, 64, 48}, item, {}, nullptr, 2);
                db->ReleaseData(item);
            }
            (void)db->Draw(canvas, {2, 2, 30, 40}, cc, 1, {}, nullptr, 0);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
