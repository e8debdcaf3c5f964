// Links: glarvin_kinds glarvin_framework
// The record store of a picture database, edited as the library's exports
// edit it. Byte 0 even: a container file; odd: a named-files list beside a
// few picture files. Byte 1 counts the operations that follow (four bytes
// each: store a new item, delete, move to another code, exchange, move a
// synonym, pack, save, read); the rest is the file. What the store holds
// after the operations is saved and must read back the same.
#include <cstdlib>
#include <filesystem>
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
namespace fs = std::filesystem;

namespace {

using Item = std::optional<std::string>;

std::map<std::pair<int, int>, Item> itemsOf(TDB& store)
{
    std::map<std::pair<int, int>, Item> items;
    TIntegerList codes;
    store.GetCCList(codes);
    for (int i = 0; i < codes.Count(); ++i) {
        const int cc = codes.Get(i);
        const int n = store.GetSynCount(cc);
        for (int syn = 1; syn <= n; ++syn) {
            Item item;
            try {
                auto s = store.GetData(cc, syn);
                item = s ? s->ReadRest() : std::string("<geen>");
            } catch (const std::exception&) {
                item = std::nullopt;
            }
            items[{cc, syn}] = std::move(item);
        }
    }
    return items;
}

int codeFor(TDB& store, uint8_t b)
{
    TIntegerList codes;
    store.GetCCList(codes);
    if (b & 0x80 || codes.Count() == 0)
        return 1000 + (b & 0x7F);
    return codes.Get(b % codes.Count());
}

void apply(TDatabase& db, TDB& store, const uint8_t* op)
{
    const int cc = codeFor(store, op[1]);
    const int a = op[2] % 8, b = op[3] % 8;
    switch (op[0] % 8) {
    case 0: {
        // A new item whose bytes repeat, so that deflate has something to do.
        const std::string bytes(static_cast<size_t>(op[3]) + 1, static_cast<char>(op[2]));
        const auto file = fuzz::WriteScratch("nieuw.bmp", {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        int syn = a;
        (void)store.Insert(ToStoredPath(file), cc, syn);
        break;
    }
    case 1:
        (void)store.DeleteSyn(cc, a);
        break;
    case 2:
        (void)store.ChangeCC(cc, a, codeFor(store, op[3]));
        break;
    case 3:
        (void)store.ExchangeSyn(cc, a, b);
        break;
    case 4:
        (void)store.MoveSyn(cc, a, b);
        break;
    case 5:
        (void)store.Pack();
        break;
    case 6:
        (void)db.Save();
        break;
    default:
        (void)store.GetData(cc, a);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterDatabaseKinds(), true);
    (void)registered;
    if (size < 2)
        return 0;
    const bool named = data[0] & 1;
    const size_t ops = std::min<size_t>(data[1], 24);
    if (size < 2 + 4 * ops)
        return 0;
    const uint8_t* op = data + 2;
    const std::span<const uint8_t> bytes{data + 2 + 4 * ops, size - 2 - 4 * ops};

    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    std::string ini = "[Plaatjes]\r\nClass=TImgDB\r\nID=101\r\n";
    if (named) {
        // The pictures a list may name; the list finds them beside itself or under Path.
        const std::string bmp = "BM picture";
        const std::span<const uint8_t> pic{reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size()};
        (void)fuzz::WriteScratch("zon.bmp", pic);
        (void)fuzz::WriteScratch("huis.bmp", pic.first(4));
        fs::create_directories(fuzz::Scratch() / "sub");
        (void)fuzz::WriteScratch("sub/woning.bmp", pic.first(7));
        const auto file = fuzz::WriteScratch("Plaatjes.txt", bytes);
        ini += "DBType=Named2\r\nPath=" + ToStoredPath(fuzz::Scratch()).str() + "\\\r\nDBFileName=" +
               ToStoredPath(file).str() + "\r\n";
    } else {
        const auto file = fuzz::WriteScratch("Plaatjes.dat", bytes);
        ini += "DBFileName=" + ToStoredPath(file).str() + "\r\n";
    }
    const auto iniFile = fuzz::WriteScratch("Glarvin.ini", {reinterpret_cast<const uint8_t*>(ini.data()), ini.size()});
    TGlarvinIniFile config(ToStoredPath(iniFile));

    std::map<std::pair<int, int>, Item> before;
    {
        std::unique_ptr<TDatabase> db;
        if (!CreateDatabaseFromIni(config, "Plaatjes", db, omReadForEdit | omNoWarnings))
            return 0;
        TDB* store = db->Container();
        if (!store)
            std::abort();
        for (size_t i = 0; i < ops; ++i) {
            // The exports run every operation under a guard; a failed one changes nothing.
            try {
                apply(*db, *store, op + 4 * i);
            } catch (const std::exception&) {
            }
        }
        before = itemsOf(*store);
        db->SetModified(true);
        if (!db->Save())
            std::abort();
    }
    std::unique_ptr<TDatabase> again;
    if (!CreateDatabaseFromIni(config, "Plaatjes", again, omRead | omNoWarnings))
        std::abort();
    if (itemsOf(*again->Container()) != before)
        std::abort();
    return 0;
}
