#pragma once
// A RIFF/WAVE image in memory: the format of its samples and where they lie.
// Every chunk is checked against the bytes that remain; formats the sound
// service cannot play are refused with a message.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/Result.h"

namespace vesk::sound {

struct WaveFormat {
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;
};

struct WaveImage {
    WaveFormat format;
    // The sample bytes of the data chunk, inside the image given to ParseWave.
    std::span<const std::uint8_t> samples;
};

// Plain PCM, 1 or 2 channels, 8 or 16 bits, 8000 to 96000 samples a second.
Result<WaveImage> ParseWave(std::span<const std::uint8_t> image);

}  // namespace vesk::sound
