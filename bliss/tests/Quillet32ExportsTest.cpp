// The Bliss library as a program sees it: loaded by path with dlopen, every
// export bound by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsPaths.h"
#include "samples/bliss/BlissWriter.h"
#include "testing/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {

using VersionFn = std::int32_t (*)(char*, std::int32_t);
using ValidFn = std::int32_t (*)(std::int32_t);
using WordFn = std::int32_t (*)(std::int32_t, char*, std::int32_t);
using NrFn = std::int32_t (*)(const char*);
using NextNrFn = std::int32_t (*)(const char*, std::int32_t);
using SubFn = std::int32_t (*)(const char*, std::int32_t, std::int32_t);
using NextSubFn = std::int32_t (*)(const char*, std::int32_t, std::int32_t, std::int32_t);
using DrawFn = std::int32_t (*)(vesk::gfx::DeviceContext*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using CountFn = std::int32_t (*)(std::int32_t*, std::int32_t*);
using PenFn = std::int32_t (*)(std::int32_t);
using ReloadFn = std::int32_t (*)();

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the library can open it. Binary mode keeps the bytes as they are.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// Four standard and four extended symbols; words in code page 850.
fs::path WriteFixture(const fs::path& folder)
{
    fs::create_directories(folder);
    // The words are picked for the searches below: "huis" stands alone, inside a longer word, at
    // the head or tail of one, after a comma and in capitals. Changing one word or number shifts
    // the expected hits in several tests. Symbols with an empty list have a word but no drawing.
    bliss_writer::SetBuilder b(4, 4);
    b.AddSymbol(1, "huis", {{6, 128, 128, 256, 0, 0, 256, 0, 0}});
    b.AddSymbol(2, "groot huis (oud)", {});
    b.AddSymbol(3, "boomhuis huis", {});
    b.AddSymbol(4, "caf\x82", {});
    b.AddSymbol(20001, "water", {{3, 128, 128, 256, 0, 0, 0, 0, 1}});
    b.AddSymbol(20002, "huisdier", {{4, 128, 128, 256, 0, 0, 256, 0, 0}});
    b.AddSymbol(20003, "HUIS", {});
    b.AddSymbol(20004, "klein, huis", {});
    const auto f = b.Build();
    WriteFile(folder / "BLISS.TBL", f.tbl);
    WriteFile(folder / "BLISS.SYM", f.sym);
    WriteFile(folder / "BLISS.WRD", f.wrd);
    std::ofstream(folder / "BLISS.FNT") << "#65;L0,0,32,128\n";
    return folder;
}

// The tests share one loaded library, so whatever it holds, such as the data set and the minimum
// pen width, carries over from one test to the next. A test that changes such state has to put it
// back before it ends.
class Quillet32 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root_ = scratch_.emplace("quillet").path();
        // Files and setting are in place before dlopen, so they are there whenever the library
        // first looks for them. RTLD_NOW makes an unresolved symbol fail at this point rather than
        // in the middle of a test.
        WriteFixture(root_ / "Bliss Data");
        SetBlissPath(root_ / "Bliss Data");
        handle_ = dlopen(QUILLET32_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        // The handle is null when loading failed. The library goes first and the folder it read
        // from after it.
        if (handle_)
            dlclose(handle_);
        scratch_.reset();
    }
    static void SetBlissPath(const fs::path& folder)
    {
        // An ASSERT leaves only this function: the caller runs on after a failed write, with the
        // test marked as failed.
        ASSERT_TRUE(vesk::IniFile(vesk::WinIni()).WriteString("BLISS", "BLISSPATH", vesk::ToStoredPath(folder)).ok());
    }
    template <class F>
    static F Bind(const char* name)
    {
        // The cast is unchecked, so F must agree with the export's real signature in every
        // argument.
        void* p = dlsym(handle_, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }
    static std::string Word(std::int32_t number, std::int32_t length = 100)
    {
        // Room for the default 100 characters and the closing zero, so length must not exceed 100.
        // The "x" tells two failures apart: "<>" means that the export emptied the buffer, "<x>"
        // that it left it alone.
        char buffer[101] = "x";
        const std::int32_t r = Bind<WordFn>("GetBlissWord")(number, buffer, length);
        return r == 1 ? std::string(buffer) : "<" + std::string(buffer) + ">";
    }

    static inline void* handle_ = nullptr;
    // Optional, because the folder must come into being in SetUpTestSuite and go in
    // TearDownTestSuite, not with the program's statics.
    static inline std::optional<vesk::test::ScopedTempDir> scratch_;
    static inline fs::path root_;
};

}  // namespace

TEST_F(Quillet32, LoadsFromTheConfiguredFolderAndCounts)
{
    std::int32_t standard = -1, extended = -1;
    // The return value is the sum of both ranges, 4 + 4. Starting the outputs at -1 shows that
    // they are really written.
    EXPECT_EQ(Bind<CountFn>("GetNrOfSymbols")(&standard, &extended), 8);
    EXPECT_EQ(standard, 4);
    EXPECT_EQ(extended, 4);
    const auto valid = Bind<ValidFn>("ValidBlissNr");
    for (int n : {1, 4, 20001, 20004})
        EXPECT_EQ(valid(n), 1) << n;
    for (int n : {0, 5, 20000, 20005, -1})
        EXPECT_EQ(valid(n), 0) << n;
    // The length is the most characters to copy, without the closing zero: 2 gives "1." and a
    // zero. Passing 100 for this 8-byte buffer works only because the version itself takes four
    // bytes.
    char version[8] = "zzzzzzz";
    EXPECT_EQ(Bind<VersionFn>("GetDLLVersion")(version, 100), 1);
    EXPECT_STREQ(version, "1.2");
    EXPECT_EQ(Bind<VersionFn>("GetDLLVersion")(version, 2), 1);
    EXPECT_STREQ(version, "1.");
    EXPECT_EQ(Bind<VersionFn>("GetDLLVersion")(nullptr, 10), 0);
}

TEST_F(Quillet32, WordsComeTrimmedCutAndInTheWindowsCodePage)
{
    EXPECT_EQ(Word(1), "huis");
    EXPECT_EQ(Word(4), "caf\xE9");
    EXPECT_EQ(Word(2, 3), "gro");
    EXPECT_EQ(Word(5), "<>");   // no word: 0 and an emptied buffer
    EXPECT_EQ(Word(20000), "<>");
    EXPECT_EQ(Word(1, 0), "<x>");   // a length of 0 is refused before the buffer is touched
    EXPECT_EQ(Bind<WordFn>("GetBlissWord")(1, nullptr, 10), 0);
}

TEST_F(Quillet32, ExactSearchWalksBothRanges)
{
    const auto nr = Bind<NrFn>("GetBlissNr");
    const auto next = Bind<NextNrFn>("GetNextBlissNr");
    EXPECT_EQ(nr("HuIs"), 1);
    EXPECT_EQ(nr("CAF\xC9"), -1);   // only a to z ignore case
    EXPECT_EQ(nr("CAF\xE9"), 4);
    EXPECT_EQ(nr("caf\xE9"), 4);
    EXPECT_EQ(nr(""), -1);
    EXPECT_EQ(nr("nergens"), -1);
    struct Case {
        int first, found;
    };
    // 5 (StdCount + 1) and 20000 start at 20001; 0 and -5 at 1.
    for (const Case c : {Case{2, 20003}, Case{5, 20003}, Case{20000, 20003}, Case{0, 1}, Case{-5, 1}, Case{20004, -1}})
        EXPECT_EQ(next("huis", c.first), c.found) << c.first;
}

TEST_F(Quillet32, SubstringSearchKeepsTheWholeWordRuleOnTheFirstOccurrence)
{
    const auto next = Bind<NextSubFn>("GetNextBlissNrForSubstring");
    struct Case {
        const char* text;
        int whole, ignoreCase, first, found;
    };
    // With the whole-word rule only the first occurrence in a text is judged. "boomhuis huis" is
    // passed over at 3, because its first "huis" is the tail of a longer word and the separate one
    // after it is not tried. The flag 0x100 has a low byte of 0 and so counts as off. Ignoring
    // case here covers accented letters too, unlike the exact search.
    const Case cases[] = {
        {"huis", 1, 1, 1, 1},
        {"huis", 1, 1, 2, 2},          // followed by a blank and "("
        {"huis", 1, 1, 3, 20003},      // first in "boomhuis", a tail; "huisdier" a head
        {"huis", 1, 0, 3, 20004},      // case counts: "HUIS" passed over, ", huis" stands alone
        {"huis", 0, 1, 3, 3},          // without the rule the tail matches
        {"huis", 0x100, 1, 3, 3},      // a flag counts by its low byte
        {"HUIS", 0, 0, 1, 20003},
        {"a", 0, 1, 4, 4},
        {"a", 0, 1, 5, 20001},         // the walk goes on from 20001
        {"\xC9", 0, 1, 1, 4},          // lower case by the Windows code page
        {"", 0, 1, 1, -1},
        {"zzz", 0, 1, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next(c.text, c.whole, c.ignoreCase, c.first), c.found) << c.text << " from " << c.first;
    EXPECT_EQ(Bind<SubFn>("GetBlissNrForSubstring")("dier", 0, 0), 20002);
}

TEST_F(Quillet32, DrawsIntoTheCallersContext)
{
    vesk::gfx::RecordingBackend rec({640, 480});
    vesk::gfx::DeviceContext dc(rec);
    const auto draw = Bind<DrawFn>("DrawBlissSymbol");
    EXPECT_EQ(Bind<PenFn>("SetMinPenWidth")(3), 1);
    // The square of symbol 1 measures 256 + 16 units: at height 100, round(100 / 688 * 272).
    EXPECT_EQ(draw(&dc, 1, 10, 20, 300, 100, 100, 0, 0, 0), 40);
    EXPECT_FALSE(rec.calls().empty());
    // Pen: 18 units (MinPenWidth 3 at six units a pixel).
    EXPECT_NE(rec.text().find("pen=0:18:000000"), std::string::npos) << rec.text();
    rec.clear();
    // One refusal each for an unused number, a width of 0 and a null context. All return 0, and
    // the save depth afterwards shows that no saved state is left behind on the caller's context.
    EXPECT_EQ(draw(&dc, 5, 10, 20, 300, 100, 100, 0, 0, 0), 0);
    EXPECT_EQ(draw(&dc, 1, 10, 20, 0, 100, 100, 0, 0, 0), 0);
    EXPECT_EQ(draw(nullptr, 1, 10, 20, 300, 100, 100, 0, 0, 0), 0);
    EXPECT_EQ(dc.SaveDepth(), 0);
    // Puts the minimum back to 0, since the library stays loaded for the other tests.
    EXPECT_EQ(Bind<PenFn>("SetMinPenWidth")(0), 1);
}

TEST_F(Quillet32, AFailedReloadAnswersAsForMissingDataUntilTheNextGoodOne)
{
    const auto reload = Bind<ReloadFn>("ReloadDBFiles");
    const fs::path partial = root_ / "half";
    WriteFixture(partial);
    fs::remove(partial / "BLISS.FNT");
    SetBlissPath(partial);
    {
        // The scripted boxes must exist while reload runs, because the failure is reported through
        // a message box. Their scope ends right after, so the next reload starts with a fresh
        // count.
        vesk::ScriptedMessageBoxes boxes;
        EXPECT_EQ(reload(), 0);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.lastText(), vesk::CString::FromUtf8("De Bliss database is niet compleet!!!"));
    }
    // The good data was loaded until now, so these zeros show that a failed reload drops the old
    // set instead of keeping it in use.
    std::int32_t standard = -1, extended = -1;
    EXPECT_EQ(Bind<CountFn>("GetNrOfSymbols")(&standard, &extended), 0);
    EXPECT_EQ(standard, 0);
    EXPECT_EQ(extended, 0);
    EXPECT_EQ(Bind<ValidFn>("ValidBlissNr")(1), 0);
    EXPECT_EQ(Word(1), "<>");
    EXPECT_EQ(Bind<NrFn>("GetBlissNr")("huis"), -1);
    vesk::gfx::RecordingBackend rec({640, 480});
    vesk::gfx::DeviceContext dc(rec);
    EXPECT_EQ(Bind<DrawFn>("DrawBlissSymbol")(&dc, 1, 0, 0, 100, 100, 100, 0, 0, 0), 0);

    // A font that breaks the grammar fails the load too.
    std::ofstream(partial / "BLISS.FNT") << "#65;L0,0\n";
    {
        vesk::ScriptedMessageBoxes boxes;
        EXPECT_EQ(reload(), 0);
    }
    // A folder named without its trailing separator, in Windows form, loads.
    SetBlissPath(root_ / "Bliss Data");
    // Besides checking recovery, this gives the shared library its full data back for any test
    // that runs later.
    EXPECT_EQ(reload(), 1);
    EXPECT_EQ(Bind<NrFn>("GetBlissNr")("huis"), 1);
}
