// Broken files of every kind the library reads: a valid file changed at
// random places must give the reader's error or a result, never a crash or a hang.

#include <gtest/gtest.h>

#include <random>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/T2CTree.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Makes one to six random changes on its own copy, so the caller's valid bytes can serve again in
// the next round.
std::string mutate(std::string bytes, std::mt19937& gen)
{
    const int changes = 1 + static_cast<int>(gen() % 6);
    // Cutting short at position 0 leaves nothing, and the remainder by a size of zero on the next
    // pass would be undefined, so the loop also ends when the bytes run out.
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        const size_t at = gen() % bytes.size();
        switch (gen() % 4) {
        case 0: bytes[at] = static_cast<char>(gen() & 0xFF); break;
        case 1: bytes[at] = static_cast<char>(0xFF); break;
        case 2: bytes.resize(at); break;              // cut short
        default: bytes[at] = 0; break;
        }
    }
    return bytes;
}

}  // namespace

// The rounds contain no expectation about content: a damaged container may be refused, give data
// or raise a standard exception. The test passes by getting to its end.
TEST(Mutations, ContainerFilesNeverCrashTheStore)
{
    ScratchFolder dir;
    ScriptedMessageBoxes boxes;
    {
        TDwFileIO owner;
        TCompressedDB db(owner);
        owner.SetFileName(dir.stored("c.dwd"));
        owner.SetModified(true);
        // This first Save creates the container file, still without records, before anything is
        // added.
        ASSERT_TRUE(db.Save());
        for (int i = 0; i < 6; ++i) {
            // Each item has its own length, from 201 to 451 bytes, and its own letter, so the six
            // records differ.
            writeFile(dir / "item", std::string(200 + i * 50, static_cast<char>('a' + i)) + std::to_string(i));
            db.Add(dir.stored("item"), i + 1);
        }
        ASSERT_TRUE(db.Save());
    }
    const std::string valid = readFile(dir / "c.dwd");
    {
        TDwFileIO owner;
        TCompressedDB db(owner);
        owner.SetFileName(dir.stored("c.dwd"));
        ASSERT_TRUE(db.Open(false));
        // Shows that the unchanged file opens with all its records; otherwise the rounds below
        // could pass merely because every file was refused.
        ASSERT_EQ(db.GetRecordCount(), 6);
    }
    // The fixed seed gives the same changes on each run, so a failing round can be repeated.
    std::mt19937 gen(1234);
    for (int round = 0; round < 300; ++round) {
        writeFile(dir / "m.dwd", mutate(valid, gen));
        TDwFileIO owner;
        TCompressedDB db(owner);
        owner.SetFileName(dir.stored("m.dwd"));
        if (!db.Open(false))
            continue;
        // The stored codes run from 1 to 6, so 0 and 7 also ask for records that were never there.
        for (int cc = 0; cc <= 7; ++cc) {
            try {
                auto s = db.GetData(cc, 1);
            } catch (const std::exception&) {
                // the container's error is the right answer to a broken record
            }
        }
    }
}

TEST(Mutations, CategoryFilesAndTreeStreamsNeverCrashTheirReaders)
{
    const std::string cat = ";kop\r\n!2\r\n0=W\r\n$13=W\r\n\t5\r\n1=Eten\r\n$13=Eten\r\n\t1200, 1201\r\n1.2=Fruit\r\n"
                            "$09=Fruit\r\n\t1305\r\n2=Dieren\r\n\t10, 11\r\n";
    // Lengths are given because the stream contains zero bytes. The literals are split where a
    // letter such as "a" follows a hexadecimal escape, as it would otherwise be read as one more
    // digit.
    std::string tree("\0\0\1\0\0\0\0\0", 8);
    tree += std::string("\x06\x0CTT2CTreeNode", 14) + std::string("\0\0\3\0\1\0\1\0", 8);
    tree += std::string("\x06\x01" "a" "\x06\x01\x03" "\x02\x01" "\x02\x07" "\x01" "\x01", 12);
    tree += std::string(9, '\0');
    tree += std::string("\x06\x01\x01" "\x06\x01" "b" "\0", 7);
    {
        // The inputs are valid before they are broken.
        TT2CTree t;
        TMemoryStream s(tree);
        t.LoadFromStream(s);
        ASSERT_NE(t.FindWord("ab"), nullptr);
        ASSERT_TRUE(static_cast<TT2CTreeNode*>(t.FindWord("a"))->HasData());
    }
    // One generator feeds both readers, so an extra draw in either part changes the input of
    // everything after it.
    std::mt19937 gen(99);
    for (int round = 0; round < 300; ++round) {
        TCategoryDB db;
        TTextFile f(mutate(cat, gen));
        db.ReadCatFile(f);
        TTextFile out;
        // Whatever the reader kept of a broken category file must still be something the writer
        // can write.
        EXPECT_TRUE(db.WriteCatFile(out, true));

        TT2CTree t;
        TMemoryStream s(mutate(tree, gen));
        // Only the stream's own error is accepted here; an exception of another kind would leave
        // the test and fail it.
        try {
            t.LoadFromStream(s);
        } catch (const EStreamError&) {
        }
    }
}
