/*
 * Plays wave images through a replaceable sink. SndPlaySound copies the caller's bytes, parses the
 * copy and hands both to the current sink, which is made on first use. The ALSA sink plays on the
 * calling thread or on one background thread, and ends the earlier background sound before it
 * starts another. One mutex guards the choice of sink and another guards the player of each ALSA
 * sink, while error texts are kept per thread.
 */
#include "platform/sound/SoundService.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vesk::sound {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<SoundSink>& sinkSlot()
{
    static std::unique_ptr<SoundSink> sink;
    return sink;
}

thread_local CString lastError;

// Blocks until the samples have been played, stop is set or ALSA fails; the device is closed on
// each of these ways out. ALSA reports errors as negative numbers, so they are negated for
// Error::os.
Status playOnDevice(const CString& device, const WaveImage& wave, const std::atomic<bool>& stop)
{
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0)
        return Error::os("snd_pcm_open " + device.str() + ": " + snd_strerror(rc), -rc);
    const WaveFormat& f = wave.format;
    // ALSA may resample, and the latency asked for is 200000 microseconds, a fifth of a second.
    rc = snd_pcm_set_params(pcm, f.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                            SND_PCM_ACCESS_RW_INTERLEAVED, f.channels, f.samplesPerSecond, 1, 200000);
    if (rc < 0) {
        snd_pcm_close(pcm);
        return Error::os(std::string("snd_pcm_set_params: ") + snd_strerror(rc), -rc);
    }
    const std::uint8_t* data = wave.samples.data();
    snd_pcm_uframes_t frames = wave.samples.size() / f.blockAlign;
    while (frames > 0 && !stop) {
        // Small pieces, so that a stop is heard within a fraction of a second.
        const snd_pcm_uframes_t piece = std::min<snd_pcm_uframes_t>(frames, f.samplesPerSecond / 20 + 1);
        // ALSA may take fewer frames than offered, so the position moves by n and not by piece. At
        // 8000 Hz a piece is at most 401 frames, about 50 ms.
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, piece);
        if (n < 0) {
            // After a successful recovery, from an underrun for example, data and frames are
            // unchanged and the same piece is offered again.
            n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
            if (n < 0) {
                snd_pcm_close(pcm);
                return Error::os(std::string("snd_pcm_writei: ") + snd_strerror(static_cast<int>(n)), static_cast<int>(-n));
            }
            continue;
        }
        data += static_cast<size_t>(n) * f.blockAlign;
        frames -= static_cast<snd_pcm_uframes_t>(n);
    }
    // Drop throws away what is still buffered, while drain waits until it has been heard.
    if (stop)
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return {};
}

}  // namespace

struct AlsaSink::Impl {
    CString device;
    std::mutex mutex;
    std::thread player;
    std::atomic<bool> stop{false};

    // The caller holds mutex. The flag is cleared only after the thread has ended: cleared sooner,
    // the player could miss it, and left set, the next sound would end at once. A player that has
    // finished by itself is still joinable and must be joined before player is assigned again.
    void join()
    {
        stop = true;
        if (player.joinable())
            player.join();
        stop = false;
    }
};

AlsaSink::AlsaSink(CString device) : impl_(std::make_unique<Impl>())
{
    impl_->device = std::move(device);
}

AlsaSink::~AlsaSink() { Stop(); }

void AlsaSink::Stop()
{
    std::lock_guard lock(impl_->mutex);
    impl_->join();
}

Status AlsaSink::Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const WaveImage& wave, bool sync)
{
    std::lock_guard lock(impl_->mutex);
    // A new sound ends the one still playing, as on the platform the suite was written for.
    impl_->join();
    if (sync) {
        // Nothing sets this flag, so a synchronous sound runs to its end. The mutex stays held
        // meanwhile, and a Stop from another thread waits for it.
        std::atomic<bool> never{false};
        return playOnDevice(impl_->device, wave, never);
    }
    // The lambda captures image only to keep alive the bytes that wave.samples points into. The
    // raw impl pointer holds because the destructor joins the thread before impl_ goes. Errors met
    // on this thread are dropped, so success here means no more than started.
    impl_->player = std::thread([impl = impl_.get(), image = std::move(image), wave] {
        (void)playOnDevice(impl->device, wave, impl->stop);
    });
    return {};
}

SoundSink& CurrentSoundSink()
{
    std::lock_guard lock(sinkMutex());
    auto& sink = sinkSlot();
    if (!sink) {
        // The variable is read when the sink is made, so a later change has no effect on an
        // existing sink. An empty value counts as unset.
        const char* device = std::getenv("VESK_SOUND_DEVICE");
        sink = std::make_unique<AlsaSink>(device && *device ? device : "default");
    }
    return *sink;
}

std::unique_ptr<SoundSink> SetSoundSink(std::unique_ptr<SoundSink> sink)
{
    // Passing null empties the slot, and the next CurrentSoundSink makes a new ALSA sink.
    // References handed out earlier last only as long as the returned sink is kept.
    std::lock_guard lock(sinkMutex());
    std::swap(sinkSlot(), sink);
    return sink;
}

bool SndPlaySound(const void* image, std::size_t size, unsigned flags)
{
    lastError.Empty();
    if (!image || !(flags & SND_MEMORY)) {
        lastError = "Alleen geluid uit het geheugen kan worden afgespeeld";
        return false;
    }
    // The copy is what plays: the caller may free its image as soon as an asynchronous call returns.
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(static_cast<const std::uint8_t*>(image),
                                                                  static_cast<const std::uint8_t*>(image) + size);
    // The copy is parsed, not the caller's image, so that the samples point into memory the sink
    // can keep alive.
    auto wave = ParseWave(*copy);
    if (!wave.ok()) {
        lastError = wave.error().detail;
        return false;
    }
    // SND_SYNC is 0 and cannot be tested for; a call is synchronous when SND_ASYNC is absent.
    const Status played = CurrentSoundSink().Play(copy, wave.value(), !(flags & SND_ASYNC));
    if (!played.ok())
        lastError = played.error().detail;
    return played.ok();
}

CString LastSoundError() { return lastError; }

}  // namespace vesk::sound
