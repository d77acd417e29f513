#pragma once
// Demuxing and decoding of one media file with libavformat and libavcodec: pictures converted to
// RGB with libswscale, sound to interleaved 16-bit stereo with libswresample. Not thread-safe: the
// player serialises its calls.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/video.h"

inline constexpr int MEDIA_AUDIO_CHANNELS = 2;

enum class decoded { picture, sound, end, error };

class media_decoder {
  public:
    // Decodes `file`, read from its start and closed with the decoder; its `name` only hints at the
    // format. Null, with the file closed and the reason in `error`, when it is no media or has
    // nothing to play.
    static std::unique_ptr<media_decoder> open(FILE* file, const std::string& name, std::string& error);
    ~media_decoder();
    media_decoder(const media_decoder&) = delete;
    media_decoder& operator=(const media_decoder&) = delete;

    bool has_picture() const;
    int width() const;
    int height() const;
    // The sample rate of the decoded sound.
    int sound_rate() const;
    int64_t duration() const;

    // Decodes until one picture or one block of sound is ready, or the media ends. Sound comes as
    // interleaved stereo samples, appended to `samples`.
    decoded next(video_picture& picture, std::vector<int16_t>& samples);
    // Back to the key frame at or before `position`; the next pictures follow from there.
    bool seek(int64_t position);

    struct state;

  private:
    explicit media_decoder(std::unique_ptr<state> s);
    std::unique_ptr<state> s_;
};
