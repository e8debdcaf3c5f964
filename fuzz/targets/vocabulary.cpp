// Links: glarvin_kinds glarvin_framework
// A vocabulary text file as the configuration opens it; byte 0 picks the kind:
// a names vocabulary (plain or numbered lines), one with a fourth column, a
// text vocabulary, a dialect file, or the text-to-concept archive
// ("_T2C.dat") beside a names file with a fourth column. Every name, text and
// word is asked for; what opens is saved, must open again, and saving that
// gives the same bytes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/Database.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/T2CTree.h"
#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/RegisterKinds.h"
#include "symboldb/kinds/dialect/DialectDb.h"

using namespace vesk;
using namespace vesk::glarvin;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every CR and LF as stored, which the byte-for-byte comparisons of saved copies
// rely on. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The results are thrown away: the point is that each lookup survives whatever the file held. The
// casts pick the extra calls that fit the vocabulary's class.
void askEverything(TVocabulary& v)
{
    TIntegerList codes;
    v.GetCCList(codes);
    for (int i = 0; i < codes.Count(); ++i) {
        const int cc = codes.Get(i);
        const int n = v.HasCC(cc);
        CString s;
        // Runs one past the number HasCC answers, so the first synonym that should not exist is
        // asked for too: with n = 2, syn goes 0, 1, 2, 3. The cap of 64 bounds the work for a code
        // with a very large number.
        for (int syn = 0; syn <= n + 1 && syn < 64; ++syn) {
            if (auto* names = dynamic_cast<TNamesVocabulary*>(&v))
                names->GetName(cc, syn, s);
            v.GetDescription(cc, syn, s);
        }
        if (auto* texts = dynamic_cast<TTextVocabulary*>(&v))
            texts->GetText(cc, s);
    }
}

// Opens the file by the configuration's section, saves it under another name and answers that file's bytes.
std::string openAndSave(TGlarvinIniFile& ini, const char* section, const fs::path& copy, bool mustOpen)
{
    std::unique_ptr<TDatabase> db;
    // The section decides both the class that is created and the file it reads, so the same
    // function serves the first open and the reopening.
    if (!CreateDatabaseFromIni(ini, section, db, omReadForEdit | omNoWarnings)) {
        if (mustOpen)
            std::abort();
        // Nothing has been written to the copy at this point, and the caller uses that to tell a
        // refusal from an empty save.
        return {};
    }
    if (auto* v = dynamic_cast<TVocabulary*>(db.get()))
        askEverything(*v);
    if (auto* names = dynamic_cast<TNamesVocabulary*>(db.get()))
        if (TT2CTree* tree = names->TextToConceptTree()) {
            for (const char* word : {"ja", "a", "zon", ""})
                (void)tree->FindWord(word);
            (void)tree->Dump();
        }
    // The new name must be set before Save, so that the input file stays as it was and the bytes
    // land in the copy. Nothing was edited, so the modified mark is set by hand.
    db->SetFileName(ToStoredPath(copy));
    db->SetModified(true);
    if (!db->Save())
        std::abort();
    db->Unlock();
    return readAll(copy);
}

void vocabulary(const char* className, std::span<const uint8_t> bytes, bool archive = false)
{
    // Two well-formed records, used only in archive mode: there the input bytes become the
    // archive, and the names file beside it must not be what stops the open.
    std::string names = "1001\t1\tja\tx\r\n1002\t1\tzon\t\r\n";
    if (archive)
        (void)fuzz::WriteScratch("namen_T2C.dat", bytes);
    const auto file = archive ? fuzz::WriteScratch("namen.txt", {reinterpret_cast<const uint8_t*>(names.data()), names.size()})
                              : fuzz::WriteScratch("namen.txt", bytes);
    const fs::path first = fuzz::Scratch() / "kopie1.txt";
    const fs::path second = fuzz::Scratch() / "kopie2.txt";
    // Section Twee names the copy that the pass over Een has yet to write, so the order of the two
    // openAndSave calls matters.
    const std::string ini = std::string("[Een]\r\nClass=") + className + "\r\nID=1\r\nDBFileName=" +
                            ToStoredPath(file).str() + "\r\n[Twee]\r\nClass=" + className +
                            "\r\nID=2\r\nDBFileName=" + ToStoredPath(first).str() + "\r\n";
    const auto iniFile = fuzz::WriteScratch("Glarvin.ini", {reinterpret_cast<const uint8_t*>(ini.data()), ini.size()});
    TGlarvinIniFile config(ToStoredPath(iniFile));
    const std::string once = openAndSave(config, "Een", first, false);
    // An empty answer alone is ambiguous, as a saved file may have no bytes. Only when the copy
    // does not exist either was the input refused.
    if (once.empty() && !fs::exists(first))
        return;
    // What the writer made must read back, and writing it again changes nothing.
    if (openAndSave(config, "Twee", second, true) != once)
        std::abort();
}

void dialect(std::span<const uint8_t> bytes)
{
    const auto file = fuzz::WriteScratch("Dialect.dat", bytes);
    const fs::path copy = fuzz::Scratch() / "Dialect2.dat";
    std::string once;
    int count = 0;
    {
        // The block ends this object's life before the copy is opened again, so the second reading
        // shares no state with it.
        TDialectDb db(ToStoredPath(file));
        count = db.Count();
        for (int i = 0; i < db.Count(); ++i) {
            const TDialectData& e = db.Entry(i);
            // Each entry is sought by its own keys in all three modes; what is found is not
            // compared.
            for (auto mode : {TDialectMode::Concept, TDialectMode::Text, TDialectMode::Any})
                (void)db.FindEntry(e.DatabaseId, e.CC, e.Syn, mode);
        }
        db.SetFileName(ToStoredPath(copy));
        db.SetModified(true);
        if (!db.Save())
            std::abort();
        once = readAll(copy);
    }
    TDialectDb again(ToStoredPath(copy));
    // The entry count must survive the round trip; the contents are checked below by saving again
    // and comparing bytes.
    if (again.Count() != count)
        std::abort();
    const fs::path second = fuzz::Scratch() / "Dialect3.dat";
    again.SetFileName(ToStoredPath(second));
    again.SetModified(true);
    if (!again.Save() || readAll(second) != once)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterDatabaseKinds(), true);
    (void)registered;
    // The first byte is the selector, and size - 1 would wrap around for an empty input.
    if (size == 0)
        return 0;
    ScriptedMessageBoxes boxes;
    // A copy left by an earlier input would make the existence check in vocabulary() take a
    // refused file for a saved one.
    fuzz::ClearScratch();
    const std::span<const uint8_t> rest{data + 1, size - 1};
    // A selector byte of 7 gives 2, a text vocabulary; 9 gives 4, the archive.
    switch (data[0] % 5) {
    case 0:
        vocabulary("TNamesDB", rest);
        break;
    case 1:
        vocabulary("TNamesDBEx", rest);
        break;
    case 2:
        vocabulary("TTextDB", rest);
        break;
    case 3:
        dialect(rest);
        break;
    default:
        vocabulary("TNamesDBEx", rest, true);
        break;
    }
    return 0;
}
