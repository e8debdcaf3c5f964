// Sound databases: entries handed out as memory streams, typed and released,
// played synchronously with the hourglass, and handed-out data played
// asynchronously from the service's own copy.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/base/MessageBox.h"
#include "platform/sound/SoundService.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/sound/SoundDB.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Builds 8-bit mono at 8000 samples a second, so one sample is one byte and the sample count is
// also the data length. For 400 samples the body is 4 + 24 + 8 + 400 = 436 bytes, the size written
// after RIFF, and the whole image is 444.
std::string wave(int samples, char level)
{
    Bytes body;
    body.raw("WAVE").raw("fmt ").u32(16).u16(1).u16(1).u32(8000).u32(8000).u16(1).u16(8);
    body.raw("data").u32(static_cast<std::uint32_t>(samples)).raw(std::string(static_cast<size_t>(samples), level));
    Bytes w;
    w.raw("RIFF").u32(static_cast<std::uint32_t>(body.size())).raw(body.b);
    return w.b;
}

// Qt gives null when no override cursor is set, which counts as not shown. It needs a running
// QApplication.
bool hourglassShown()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Records what the sound service passes on instead of making any noise.
class ListeningSink : public sound::SoundSink {
public:
    Status Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const sound::WaveImage&, bool sync) override
    {
        images.emplace_back(image->begin(), image->end());
        syncFlags.push_back(sync);
        // Has to be read during the call, since the cursor is already restored when the database's
        // Play returns.
        hourglass.push_back(hourglassShown());
        // Holds on to the service's image after the call. The bytes were copied into images first,
        // because image is empty after the move.
        kept = std::move(image);
        return {};
    }
    void Stop() override {}

    std::vector<std::string> images;
    std::vector<bool> syncFlags, hourglass;
    std::shared_ptr<const std::vector<std::uint8_t>> kept;
};

class SoundDBTest : public ::testing::Test {
protected:
    // Stores three entries in a compressed file, opens that file through an ini section as a
    // program would, and then puts the listening sink in place.
    void SetUp() override
    {
        RegisterSoundDB();
        {
            TDwFileIO owner;
            owner.SetFileName(dir.stored("Geluiden.dat"));
            TCompressedDB store(owner);
            owner.SetModified(true);
            ASSERT_TRUE(store.Save());
            // Entry 3 is present but is not a wave, which separates a refused sound from a missing
            // one.
            const std::pair<int, std::string> items[] = {{1, hoi}, {2, dag}, {3, "geen geluid"}};
            for (const auto& [cc, bytes] : items) {
                // The same file is overwritten for each entry, so the store must take in the bytes
                // during Insert and not rely on the file later.
                writeFile(dir / "item.wav", bytes);
                int syn = -1;
                ASSERT_GE(store.Insert(dir.stored("item.wav"), cc, syn), 0);
            }
            ASSERT_TRUE(store.Save());
            owner.Unlock();
        }
        writeFile(dir / "Glarvin.ini", "[Geluid]\r\nClass=TSoundDB\r\nID=40\r\nDBFileName=" +
                                           dir.stored("Geluiden.dat").str() + "\r\n");
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        std::unique_ptr<TDatabase> made;
        ASSERT_TRUE(CreateDatabaseFromIni(*ini, "Geluid", made, omRead));
        db.reset(dynamic_cast<TSoundDB*>(made.release()));
        ASSERT_NE(db, nullptr);
        auto owned = std::make_unique<ListeningSink>();
        // The service takes ownership of the sink, so this plain pointer is valid only until
        // TearDown swaps the sink out.
        sink = owned.get();
        previous = sound::SetSoundSink(std::move(owned));
    }
    void TearDown() override { sound::SetSoundSink(std::move(previous)); }

    const std::string hoi = wave(400, 'h');
    const std::string dag = wave(240, 'd');
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TSoundDB> db;
    ListeningSink* sink = nullptr;
    std::unique_ptr<sound::SoundSink> previous;
};

}  // namespace

TEST_F(SoundDBTest, SoundsAreHandedOutAsMemoryStreams)
{
    EXPECT_EQ(FamilyOf(db.get()), vfSound);
    TListObject* data = nullptr;
    ASSERT_TRUE(db->GetData(2, 1, data));
    auto* sound = dynamic_cast<TSoundData*>(data);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Stream.Position(), 0);
    EXPECT_EQ(sound->Stream.Data(), dag);
    std::uint8_t kind = 0;
    EXPECT_TRUE(db->GetDataKind(data, kind));
    EXPECT_EQ(kind, 6);
    EXPECT_TRUE(db->ReleaseData(data));
    // Reset so that the 6 below can only come from GetDataType and not from the check before it.
    kind = 0;
    EXPECT_TRUE(db->GetDataType(1, kind));
    EXPECT_EQ(kind, 6);

    // Other data leaves the kind as it was.
    TListObject other;
    kind = 9;
    EXPECT_TRUE(db->GetDataKind(&other, kind));
    EXPECT_EQ(kind, 9);

    // Starts at a known object instead of null, so a failed GetData that cleared the pointer would
    // be noticed.
    TListObject* untouched = &other;
    EXPECT_FALSE(db->GetData(99, 1, untouched));
    EXPECT_EQ(untouched, &other);
    EXPECT_EQ(db->HasCC(1), 1);
}

TEST_F(SoundDBTest, PlayWaitsWithTheHourglass)
{
    EXPECT_TRUE(db->Play(1, 1));
    ASSERT_EQ(sink->images.size(), 1u);
    EXPECT_EQ(sink->images[0], hoi);
    EXPECT_EQ(sink->syncFlags, std::vector<bool>{true});
    EXPECT_EQ(sink->hourglass, std::vector<bool>{true});
    EXPECT_FALSE(hourglassShown());

    // A missing entry, or one that is no wave, plays nothing; the cursor is left alone.
    EXPECT_FALSE(db->Play(99, 1));
    // Unlike 99, this entry is found and reaches the service, which turns it down before the sink
    // is called; the image count therefore stays at 1.
    EXPECT_FALSE(db->Play(3, 1));
    EXPECT_FALSE(hourglassShown());
    EXPECT_EQ(sink->images.size(), 1u);
}

TEST_F(SoundDBTest, PlayDataStartsFromACopyTheCallerMayReleaseAtOnce)
{
    TListObject* data = nullptr;
    ASSERT_TRUE(db->GetData(2, 1, data));
    EXPECT_TRUE(db->PlayData(data));
    // Released before the recorded bytes are compared, so the image in kept has to be separate
    // from the handed-out data.
    db->ReleaseData(data);
    ASSERT_EQ(sink->images.size(), 1u);
    EXPECT_EQ(sink->syncFlags, std::vector<bool>{false});
    EXPECT_EQ(std::string(sink->kept->begin(), sink->kept->end()), dag);

    TListObject notSound;
    EXPECT_FALSE(db->PlayData(&notSound));
    // The cast in PlayData gives null for a null pointer as well as for another type, so one check
    // refuses both.
    EXPECT_FALSE(db->PlayData(nullptr));
    EXPECT_EQ(sink->images.size(), 1u);
}
