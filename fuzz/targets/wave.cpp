// Links: vesk_sound
// A RIFF/WAVE image as a sound symbol hands it to the sound call. An image that
// plays reaches the sink with its samples inside the copy the sink keeps, whole
// sample frames only.
#include <cstdlib>
#include <memory>

#include "platform/sound/SoundService.h"

using namespace vesk;
using namespace vesk::sound;

namespace {

// Stands in for the sound card: checks what would be played and plays nothing.
class CheckingSink : public SoundSink {
public:
    Status Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const WaveImage& wave, bool) override
    {
        const auto* begin = image->data();
        const auto* end = begin + image->size();
        if (!wave.samples.empty() && (wave.samples.data() < begin || wave.samples.data() + wave.samples.size() > end))
            std::abort();
        if (wave.format.blockAlign == 0 || wave.samples.size() % wave.format.blockAlign != 0)
            std::abort();
        // Every sample byte read once, as a sound card would.
        unsigned sum = 0;
        for (const std::uint8_t b : wave.samples)
            sum += b;
        last = sum;
        return {};
    }
    void Stop() override {}
    unsigned last = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (SetSoundSink(std::make_unique<CheckingSink>()), true);
    (void)installed;
    if (!SndPlaySound(data, size, SND_MEMORY | SND_SYNC) && LastSoundError().IsEmpty())
        std::abort();  // a refusal always says why
    return 0;
}
