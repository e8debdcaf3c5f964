/*
 * Walks the chunks of a RIFF image in order, takes the format from "fmt " and returns at the first
 * "data" chunk with a view of its samples. Other chunks are skipped. Nothing is copied, so the
 * result is valid only while the caller's bytes are.
 */
#include "platform/sound/WaveImage.h"

#include <cstring>
#include <string>

namespace vesk::sound {

namespace {

// Little-endian reads that do not check bounds; the caller makes sure of the bytes. The top byte
// is widened first because shifting it by 24 as an int could overflow.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

Result<WaveImage> ParseWave(std::span<const std::uint8_t> image)
{
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 || std::memcmp(image.data() + 8, "WAVE", 4) != 0)
        return Error::badFormat("Geen WAVE-geluid");
    // The RIFF size may not promise more than there is; a shorter one ends the chunks early.
    const std::uint64_t riffEnd = std::uint64_t(u32(image.data() + 4)) + 8;
    // The sum is kept in 64 bits: a size of 0xFFFFFFFC plus 8 would wrap to 4 in 32 bits and pass
    // this check.
    if (riffEnd > image.size())
        return Error::endOfData("Het WAVE-geluid is afgebroken");
    const std::span<const std::uint8_t> riff = image.first(static_cast<size_t>(riffEnd));
    bool haveFormat = false;
    WaveImage wave;
    size_t pos = 12;
    // Written as a sum because pos can lie beyond the end, as with a RIFF size of 0, where riff
    // has 8 bytes and pos is 12. Inside the loop riff.size() - pos therefore cannot wrap.
    while (pos + 8 <= riff.size()) {
        const std::uint8_t* head = riff.data() + pos;
        const std::uint32_t size = u32(head + 4);
        pos += 8;
        if (size > riff.size() - pos)
            return Error::endOfData("Een stuk van het WAVE-geluid loopt voorbij het einde");
        const std::span<const std::uint8_t> body = riff.subspan(pos, size);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16)
                return Error::badFormat("Het formaat van het WAVE-geluid is te kort");
            const std::uint16_t tag = u16(body.data());
            wave.format.channels = u16(body.data() + 2);
            wave.format.samplesPerSecond = u32(body.data() + 4);
            wave.format.blockAlign = u16(body.data() + 12);
            wave.format.bitsPerSample = u16(body.data() + 14);
            const WaveFormat& f = wave.format;
            if (tag != 1)
                return Error::unsupported("Alleen PCM-geluid kan worden afgespeeld (formaat " + std::to_string(tag) + ")");
            // This also makes blockAlign 1, 2 or 4, so the remainder taken below and the division
            // during playback never meet a zero. Two channels of 16 bits need 4.
            if (f.channels < 1 || f.channels > 2 || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
                f.samplesPerSecond < 8000 || f.samplesPerSecond > 96000 ||
                f.blockAlign != f.channels * f.bitsPerSample / 8)
                return Error::unsupported("Dit geluidsformaat wordt niet ondersteund: " + std::to_string(f.channels) +
                                          " kanalen, " + std::to_string(f.bitsPerSample) + " bits, " +
                                          std::to_string(f.samplesPerSecond) + " Hz");
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The format must come before the data, since blockAlign decides how much of the data
            // is kept: 10 bytes with an alignment of 4 give 8.
            if (!haveFormat)
                return Error::badFormat("Het WAVE-geluid heeft geen formaat voor zijn gegevens");
            // A last partial sample frame is left out.
            wave.samples = body.first(size - size % wave.format.blockAlign);
            return wave;
        }
        // Chunks start at even offsets. A size of 3 moves on by 4, past the pad byte.
        pos += size + (size & 1);
    }
    return Error::badFormat(haveFormat ? "Het WAVE-geluid heeft geen gegevens" : "Het WAVE-geluid heeft geen formaat");
}

}  // namespace vesk::sound
