#pragma once
// The sound of a playing media file: interleaved 16-bit stereo queued to an SDL audio device. A
// machine without one (no sound card, no sound server) plays silently: the samples are dropped.
#include <cstdint>
#include <vector>

class sound_output {
  public:
    explicit sound_output(int rate);
    ~sound_output();
    sound_output(const sound_output&) = delete;
    sound_output& operator=(const sound_output&) = delete;

    bool audible() const { return device_ != 0; }
    void queue(const std::vector<int16_t>& samples);
    void pause(bool paused);
    void clear();
    // Seconds of sound waiting to be played (none when silent).
    double queued() const;

  private:
    uint32_t device_ = 0;
    int rate_ = 0;
    bool subsystem_ = false;
};
