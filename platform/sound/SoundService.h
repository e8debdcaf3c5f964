#pragma once
// Playing a whole RIFF/WAVE image from memory, as the platform's sound call
// did: synchronously (the call returns when the sound has ended) or
// asynchronously (the call returns at once; a new sound stops the one still
// playing). Asynchronous playback works on its own copy of the image, so the
// caller may release its data at once. The sink that plays can be replaced,
// which is how tests listen in.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"
#include "platform/sound/WaveImage.h"

namespace vesk::sound {

// Flags of SndPlaySound.
enum : unsigned {
    SND_SYNC = 0x0000,
    SND_ASYNC = 0x0001,
    SND_MEMORY = 0x0004,
};

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // image holds the whole wave image, wave points into it; the sink keeps image alive while it plays.
    virtual Status Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const WaveImage& wave, bool sync) = 0;
    // Ends an asynchronous sound that is still playing.
    virtual void Stop() = 0;
};

// Plays through ALSA on the named device ("default" reaches PulseAudio or PipeWire on desktops).
class AlsaSink : public SoundSink {
public:
    explicit AlsaSink(CString device = "default");
    ~AlsaSink() override;
    Status Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const WaveImage& wave, bool sync) override;
    void Stop() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The sink every SndPlaySound uses; an ALSA sink on "default" (or $VESK_SOUND_DEVICE) until replaced.
SoundSink& CurrentSoundSink();
// Installs a sink and answers the one it replaced (null when none was made yet).
std::unique_ptr<SoundSink> SetSoundSink(std::unique_ptr<SoundSink> sink);

// Plays the image of size bytes (SND_MEMORY); true when it was played (sync) or started (async).
bool SndPlaySound(const void* image, std::size_t size, unsigned flags);
// The reason the last SndPlaySound of this thread failed.
CString LastSoundError();

}  // namespace vesk::sound
