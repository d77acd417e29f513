#pragma once
// Movies and audio files played through FFmpeg: a worker thread demuxes and decodes, pictures are
// converted to RGB and handed out when they are due, sound goes to an SDL audio device (or nowhere,
// silently, when the machine has none). Positions are in 100-nanosecond units from the start of the
// media. Every operation may be called from any thread.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

inline constexpr int64_t VIDEO_UNITS_PER_SECOND = 10'000'000;

// The event the player reports when the media has played to its end.
inline constexpr int VIDEO_EVENT_COMPLETE = 1;

// RGB, 8 bits each, rows top-down.
struct video_picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    int64_t position = 0;  // its presentation time
    uint64_t serial = 0;   // another picture shown gives another serial
};

// One open media file: run, pause, seek, the picture due and the events.
class kvl_video {
  public:
    virtual ~kvl_video() = default;
    virtual bool run() = 0;
    virtual bool pause() = 0;
    // Paused on the picture shown at `position` (decoded forward from the key frame before it).
    virtual bool seek(int64_t position) = 0;
    virtual int64_t position() = 0;
    // The end of the media.
    virtual int64_t stop_position() = 0;
    // False when the media has no picture (audio only).
    virtual bool native_size(int& width, int& height) = 0;
    // The picture shown now, copied when its serial differs from `picture.serial`; false when there is
    // no other one.
    virtual bool take_picture(video_picture& picture) = 0;
    // One pending event without waiting.
    virtual bool get_event(int& code) = 0;
    // The window that gets the invalidations and the user messages from now on: a file opened before
    // the window existed is shown once it does.
    virtual void set_window(window_handle) {}
};

// Plays `file`, which the player reads from and closes (its `name` hints at the format); no file is
// opened by name. `window` gets an invalidation whenever another picture is due and, when `notify`
// is set, a user message for every event. Null, with the file closed and the reason in `error`,
// when it does not play.
std::unique_ptr<kvl_video> open_video_file(FILE* file, const std::string& name, window_handle window,
                                           bool notify, std::string& error);
