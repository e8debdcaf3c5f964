// The wave parser's bounds and refusals, the service handing images to its
// sink (a copy for asynchronous sounds), and real playback on ALSA's null device.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sound/SoundService.h"

using namespace vesk;
using namespace vesk::sound;

namespace {

// Builds an image byte by byte. Each call returns the object so that fields can be chained, and
// numbers go in low byte first: u32(0x12345678) appends 78 56 34 12.
struct Wav {
    std::string b;
    Wav& raw(std::string_view s) { b += s; return *this; }
    Wav& u16(std::uint16_t v) { b += char(v & 0xFF); b += char(v >> 8); return *this; }
    Wav& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
};

// A tone of the given samples: RIFF, fmt, an odd-sized "LIST" chunk with its pad byte, data.
std::string tone(int samples, std::uint16_t channels = 1, std::uint16_t bits = 16, std::uint32_t rate = 8000,
                 std::uint16_t tag = 1)
{
    // Follows from the arguments even for formats the parser refuses, so 24 bits gives 3 and six
    // channels of 16 bits give 12. Those cases are then refused for their depth or channel count
    // and not for a wrong alignment.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    Wav data;
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < channels; ++c) {
            // Samples of 8 bits are unsigned around 128, here from 28 to 228; the others are
            // written as signed 16-bit values up to 8000 either way. With 24 bits the data does
            // not fit the header, which does not matter because the format is refused before the
            // data is reached.
            const double v = std::sin(i * 2 * M_PI * 440 / rate);
            if (bits == 8)
                data.b += static_cast<char>(128 + static_cast<int>(v * 100));
            else
                data.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 8000)));
        }
    Wav body;
    body.raw("WAVE").raw("fmt ").u32(16).u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits);
    // The chunk states 3 bytes but takes up 4, so a parser that forgets the pad byte misses the
    // data chunk. The pad is built as a string of length 1 because a "\0" literal would turn into
    // an empty view.
    body.raw("LIST").u32(3).raw("abc").raw(std::string(1, '\0'));
    body.raw("data").u32(static_cast<std::uint32_t>(data.b.size())).raw(data.b);
    Wav w;
    // The RIFF size counts from "WAVE" on and is 8 less than the whole. Ten mono samples of 16
    // bits give 4 + 24 + 12 + 8 + 20 = 68, in an image of 76 bytes.
    w.raw("RIFF").u32(static_cast<std::uint32_t>(body.b.size())).raw(body.b);
    return w.b;
}

std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Overwrites four bytes in place, low byte first; the string must reach at least to at + 4.
void putU32(std::string& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// Plays nothing and notes what it was given. The bytes are copied into images, and the shared
// pointer is held as well, so a test can look at the service's own buffer after the call has
// returned.
class RecordingSink : public SoundSink {
public:
    Status Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const WaveImage& wave, bool sync) override
    {
        images.emplace_back(image->begin(), image->end());
        syncFlags.push_back(sync);
        sampleBytes.push_back(wave.samples.size());
        kept = std::move(image);
        return {};
    }
    void Stop() override { ++stops; }

    std::vector<std::string> images;
    std::vector<bool> syncFlags;
    std::vector<size_t> sampleBytes;
    std::shared_ptr<const std::vector<std::uint8_t>> kept;
    int stops = 0;
};

}  // namespace

TEST(WaveImageTest, ReadsFormatAndSamples)
{
    const std::string w = tone(101, 2, 8, 22050);
    auto wave = ParseWave(bytes(w));
    ASSERT_TRUE(wave.ok()) << wave.error().describe();
    EXPECT_EQ(wave->format.channels, 2);
    EXPECT_EQ(wave->format.bitsPerSample, 8);
    EXPECT_EQ(wave->format.samplesPerSecond, 22050u);
    // 101 frames of two channels with one byte each. The next check compares addresses: the
    // samples must be the last 202 bytes of the image itself, not a copy.
    EXPECT_EQ(wave->samples.size(), 202u);
    EXPECT_EQ(wave->samples.data(), bytes(w).data() + w.size() - 202);
}

TEST(WaveImageTest, RefusesTruncatedLyingAndUnsupportedImages)
{
    const std::string good = tone(10);
    // Offsets of the size fields of the fmt, LIST and data chunks.
    const size_t fmtSize = 16, listSize = 40, dataSize = 52;
    auto with = [&](size_t at, std::uint32_t v) {
        std::string b = good;
        putU32(b, at, v);
        return b;
    };
    struct Case {
        const char* name;
        std::string image;
        ErrorKind kind;
    };
    // The two cut images fail on the RIFF size, which still promises 76 bytes, before any chunk is
    // read. The cases with a lying chunk size keep the RIFF size right and so reach the check
    // inside the loop.
    const Case cases[] = {
        {"empty", "", ErrorKind::BadFormat},
        {"not RIFF", "RIFX" + good.substr(4), ErrorKind::BadFormat},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), ErrorKind::BadFormat},
        {"cut in the data", good.substr(0, good.size() - 3), ErrorKind::EndOfData},
        {"RIFF size promises more", with(4, 0xFFFFFFF0), ErrorKind::EndOfData},
        {"fmt chunk size lies", with(fmtSize, 0x7FFFFFFF), ErrorKind::EndOfData},
        {"LIST chunk size lies", with(listSize, 0x7FFFFFF0), ErrorKind::EndOfData},
        {"data chunk size lies", with(dataSize, 1000), ErrorKind::EndOfData},
        {"fmt too short", with(fmtSize, 8), ErrorKind::BadFormat},
        {"compressed", tone(10, 1, 16, 8000, 2), ErrorKind::Unsupported},
        {"24 bits", tone(10, 1, 24), ErrorKind::Unsupported},
        {"six channels", tone(10, 6), ErrorKind::Unsupported},
        {"rate of 1 Hz", tone(10, 1, 16, 1), ErrorKind::Unsupported},
        {"cut before the data chunk", good.substr(0, dataSize - 4), ErrorKind::EndOfData},
    };
    for (const auto& c : cases) {
        auto wave = ParseWave(bytes(c.image));
        // An ASSERT, because the lines after it read the error, which is there only when parsing
        // failed.
        ASSERT_FALSE(wave.ok()) << c.name;
        EXPECT_EQ(wave.error().kind, c.kind) << c.name << ": " << wave.error().describe();
        EXPECT_FALSE(wave.error().detail.empty()) << c.name;
    }
    // A RIFF size that stops before the data chunk leaves no data.
    std::string shortRiff = with(4, static_cast<std::uint32_t>(dataSize - 4 - 8));
    // The size written is 40, so the RIFF part ends at 48, just where "data" begins. The format
    // has been read by then, which is why the message speaks of missing data and not of a missing
    // format.
    EXPECT_EQ(ParseWave(bytes(shortRiff)).error().detail, "Het WAVE-geluid heeft geen gegevens");
}

TEST(SoundServiceTest, SinkGetsACopyAndTheSyncFlag)
{
    auto owned = std::make_unique<RecordingSink>();
    // The service owns the sink from here on. This pointer is good until the last line of the
    // test, where the previous sink goes back and the recording one is destroyed.
    RecordingSink* sink = owned.get();
    auto previous = SetSoundSink(std::move(owned));
    {
        std::string image = tone(20);
        const std::string expected = image;
        EXPECT_TRUE(SndPlaySound(image.data(), image.size(), SND_MEMORY | SND_SYNC));
        EXPECT_TRUE(SndPlaySound(image.data(), image.size(), SND_MEMORY | SND_ASYNC));
        // The caller frees its image at once; what plays is the service's own copy.
        image.assign(image.size(), 'x');
        image.clear();
        image.shrink_to_fit();
        ASSERT_EQ(sink->images.size(), 2u);
        EXPECT_EQ(sink->images[1], expected);
        // The caller's string has been overwritten and freed by now, so a sink buffer that shared
        // its memory could not still match.
        EXPECT_EQ(std::string(sink->kept->begin(), sink->kept->end()), expected);
        EXPECT_EQ(sink->syncFlags, (std::vector<bool>{true, false}));
        EXPECT_EQ(sink->sampleBytes[0], 40u);
    }
    // Thirty bytes hold the RIFF header and part of the format chunk, while the RIFF size promises
    // 96 in all.
    const std::string broken = tone(20).substr(0, 30);
    EXPECT_FALSE(SndPlaySound(broken.data(), broken.size(), SND_MEMORY));
    EXPECT_FALSE(LastSoundError().IsEmpty());
    const std::string good = tone(5);
    EXPECT_FALSE(SndPlaySound(good.data(), good.size(), SND_SYNC));  // only images in memory
    EXPECT_FALSE(SndPlaySound(nullptr, 0, SND_MEMORY));
    // The refused calls ended before they reached the sink, so the count is still that of the two
    // good ones.
    EXPECT_EQ(sink->images.size(), 2u);
    SetSoundSink(std::move(previous));
}

TEST(SoundServiceTest, PlaysOnAlsasNullDevice)
{
    // ALSA's null device accepts samples and discards them, so the test needs no sound card.
    AlsaSink sink("null");
    const std::string w = tone(800);  // a tenth of a second
    auto image = std::make_shared<const std::vector<std::uint8_t>>(w.begin(), w.end());
    auto wave = ParseWave(*image);
    ASSERT_TRUE(wave.ok());
    const Status sync = sink.Play(image, wave.value(), true);
    EXPECT_TRUE(sync.ok()) << (sync.ok() ? "" : sync.error().describe());
    // True says only that the player thread was started. Stop then ends and joins it.
    EXPECT_TRUE(sink.Play(image, wave.value(), false).ok());
    sink.Stop();
    AlsaSink missing("geen-apparaat-met-deze-naam");
    // Played synchronously, since a device that cannot be opened is reported only that way.
    EXPECT_FALSE(missing.Play(image, wave.value(), true).ok());
}
