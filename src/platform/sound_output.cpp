/*
 * Opens an SDL audio device at the given rate for interleaved 16-bit samples and feeds it by
 * queueing rather than by a callback. Every other method does nothing when no device opened, so
 * callers need no checks on a silent machine. The destructor releases the device and then the
 * subsystem, the reverse of the order they were acquired.
 */
#include "platform/sound_output.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

#include "platform/media_decoder.h"

namespace {

// Once per run: a machine without sound stays without it.
void tell_silent(const char* what) {
    // Shared by every instance and thread; exchange lets exactly one caller print, even when two
    // outputs fail at once.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "%s (%s): media play silently\n", what, SDL_GetError());
}

}  // namespace

sound_output::sound_output(int rate) : rate_(rate) {
    if (rate <= 0) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        tell_silent("No sound");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = MEDIA_AUDIO_CHANNELS;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) tell_silent("No sound device");
}

sound_output::~sound_output() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sound_output::queue(const std::vector<int16_t>& samples) {
    if (device_ && !samples.empty())
        SDL_QueueAudio(device_, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
}

void sound_output::pause(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void sound_output::clear() {
    if (device_) SDL_ClearQueuedAudio(device_);
}

double sound_output::queued() const {
    if (!device_) return 0;
    // Queued bytes divided by bytes per second: at 48000 Hz in 16-bit stereo, 192000 queued bytes
    // are 1.0 second.
    return double(SDL_GetQueuedAudioSize(device_)) / (double(rate_) * MEDIA_AUDIO_CHANNELS * sizeof(int16_t));
}
