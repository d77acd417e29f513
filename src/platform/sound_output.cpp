#include "platform/sound_output.h"

#include <SDL.h>

#include <cstdio>

#include "platform/media_decoder.h"

sound_output::sound_output(int rate) : rate_(rate) {
    if (rate <= 0) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "No sound (%s): the media plays silently\n", SDL_GetError());
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = MEDIA_AUDIO_CHANNELS;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) std::fprintf(stderr, "No sound device (%s): the media plays silently\n", SDL_GetError());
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
    return double(SDL_GetQueuedAudioSize(device_)) / (double(rate_) * MEDIA_AUDIO_CHANNELS * sizeof(int16_t));
}
