#pragma once
// The frames of a whole-program run read back as pixels: the capture command saves the next frame
// drawn as "capture.png" in the run's directory, after every message posted before it.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "display/screen_capture.h"
#include "formats/command_ids.h"
#include "gfx/image.h"
#include "script/exec_calls.h"
#include "solar/view_target_change.h"
#include "support/picture_files.h"
#include "support/program_run.h"

// Waits for the next frame.
inline bool next_frame() {
    using namespace std::chrono_literals;
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
    invalidate_window(main_window);
    return wait_for([] { return !capture_pending(); }, 120s);
}

// Lets the frames catch up with what was asked: a frame, the end of a view turn it may have started,
// and two frames after that.
inline bool settle() {
    using namespace std::chrono_literals;
    return next_frame() && wait_for([] { return !view_turn_running(); }, 120s) && next_frame() &&
           next_frame();
}

// The picture with y counted from the top; the captured rows are kept bottom row first.
struct picture {
    image im;
    int width() const { return im.width; }
    int height() const { return im.height; }
    const unsigned char* at(int x, int y) const {
        x = std::clamp(x, 0, im.width - 1);
        y = std::clamp(y, 0, im.height - 1);
        return im.data + (size_t(im.height - 1 - y) * size_t(im.width) + size_t(x)) * size_t(im.channels);
    }
    double level(int x, int y) const {
        const unsigned char* p = at(x, y);
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    int brightest(int x, int y) const {
        const unsigned char* p = at(x, y);
        return std::max({p[0], p[1], p[2]});
    }
};

// False while the file is still being written.
inline bool read_picture(image& im) {
    try {
        return read_picture_file(im, "capture.png");
    } catch (const img_err&) {
        return false;
    }
}

// The next frame drawn, kept as `name` and copied into KVL_KEEP_CAPTURES when that is set. The file
// is written after the frame has taken the capture: it is complete once it reads.
inline bool capture(const std::string& name, picture& out) {
    using namespace std::chrono_literals;
    std::filesystem::remove("capture.png");
    if (!next_frame() || !wait_for([&out] { return read_picture(out.im); }, 120s)) return false;
    std::filesystem::rename("capture.png", name);
    if (const char* keep = std::getenv("KVL_KEEP_CAPTURES"))
        std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return out.im.channels >= 3;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}
