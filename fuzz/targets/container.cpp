// Links: glarvin_kinds glarvin_framework
// A symbol container file ("DWDB" or "DWD2") as a picture database of the
// configuration opens it: header and index read, every synonym's item read
// (stored or inflated). One that opens is written back for editing and
// opened again: it must hold the same codes, synonyms and items.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/Database.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/kinds/RegisterKinds.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// What a reader gets for one synonym: the item, "none", or that reading failed.
using Item = std::optional<std::string>;

std::map<std::pair<int, int>, Item> itemsOf(TDatabase& db)
{
    std::map<std::pair<int, int>, Item> items;
    TDB* store = db.Container();
    if (!store)
        std::abort();
    TIntegerList codes;
    store->GetCCList(codes);
    for (int i = 0; i < codes.Count(); ++i) {
        const int cc = codes.Get(i);
        const int n = store->GetSynCount(cc);
        for (int syn = 1; syn <= n; ++syn) {
            Item item;
            try {
                auto s = store->GetData(cc, syn);
                item = s ? s->ReadRest() : std::string("<geen>");
            } catch (const std::exception&) {
                item = std::nullopt;
            }
            CString description;
            if (store->GetDescription(cc, syn, description) && item)
                *item += "|" + description.str();
            items[{cc, syn}] = std::move(item);
        }
    }
    return items;
}

bool open(TGlarvinIniFile& ini, std::unique_ptr<TDatabase>& db, std::uint8_t mode)
{
    return CreateDatabaseFromIni(ini, "Plaatjes", db, mode | omNoWarnings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterDatabaseKinds(), true);
    (void)registered;
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const auto file = fuzz::WriteScratch("Plaatjes.dat", {data, size});
    const std::string ini = "[Plaatjes]\r\nClass=TImgDB\r\nID=101\r\nDBFileName=" + ToStoredPath(file).str() + "\r\n";
    const auto iniFile = fuzz::WriteScratch(
        "Glarvin.ini", {reinterpret_cast<const uint8_t*>(ini.data()), ini.size()});
    TGlarvinIniFile config(ToStoredPath(iniFile));

    std::map<std::pair<int, int>, Item> before;
    {
        std::unique_ptr<TDatabase> db;
        if (!open(config, db, omReadForEdit))
            return 0;
        before = itemsOf(*db);
        db->SetModified(true);
        if (!db->Save())
            std::abort();
    }
    std::unique_ptr<TDatabase> again;
    if (!open(config, again, omRead))
        std::abort();
    if (itemsOf(*again) != before)
        std::abort();
    return 0;
}
