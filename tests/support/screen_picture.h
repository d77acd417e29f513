#pragma once
// What the X server of the test shows in a window, read from the screen file its Xvfb writes
// (private_x_display.h): the view with the menus and dialogs over it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/frame_picture.h"
#include "support/x_input.h"

struct window_geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// From xdotool; all zero when the window is not known.
inline window_geometry geometry_of(const std::string& window) {
    window_geometry g;
    FILE* out = popen(("xdotool getwindowgeometry --shell " + window + " 2>/dev/null").c_str(), "r");
    if (!out) return g;
    std::array<char, 64> line{};
    while (std::fgets(line.data(), int(line.size()), out)) {
        int value = 0;
        if (std::sscanf(line.data(), "X=%d", &value) == 1) g.x = value;
        if (std::sscanf(line.data(), "Y=%d", &value) == 1) g.y = value;
        if (std::sscanf(line.data(), "WIDTH=%d", &value) == 1) g.width = value;
        if (std::sscanf(line.data(), "HEIGHT=%d", &value) == 1) g.height = value;
    }
    pclose(out);
    return g;
}

inline uint32_t big_endian_at(const std::vector<unsigned char>& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// The window's part of the screen (an XWD image of 32 bits per pixel) of the X server whose screen
// file is given, the test process's own when none is; false when it cannot be read.
inline bool read_screen(const window_geometry& g, picture& out, const std::string& screen_file = {}) {
    // Read whole at once: a test that watches the screen change reads it many times a second.
    std::ifstream in(screen_file.empty() ? own_x_display().screen_file() : screen_file,
                     std::ios::binary | std::ios::ate);
    std::vector<unsigned char> d(in ? size_t(in.tellg()) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(d.data()), std::streamsize(d.size()))) return false;
    if (d.size() < 100 || g.width <= 0 || g.height <= 0) return false;
    const uint32_t header = big_endian_at(d, 0), width = big_endian_at(d, 16), height = big_endian_at(d, 20);
    const uint32_t msb_first = big_endian_at(d, 28), bits = big_endian_at(d, 44), row = big_endian_at(d, 48);
    const uint32_t colours = big_endian_at(d, 76);
    const size_t start = size_t(header) + size_t(colours) * 12;
    if (bits != 32 || g.x < 0 || g.y < 0 || uint32_t(g.x + g.width) > width ||
        uint32_t(g.y + g.height) > height || d.size() < start + size_t(row) * height)
        return false;
    out.im.resize(g.width, g.height, 3);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const unsigned char* p = &d[start + size_t(g.y + y) * row + size_t(g.x + x) * 4];
            // Rows are kept bottom first, as the frames are (frame_picture.h).
            unsigned char* q = out.im.data + (size_t(g.height - 1 - y) * size_t(g.width) + size_t(x)) * 3;
            q[0] = msb_first ? p[1] : p[2];
            q[1] = msb_first ? p[2] : p[1];
            q[2] = msb_first ? p[3] : p[0];
        }
    return true;
}

// Whether the screen shows a dialog that `closed` had not: enough pixels changed.
inline bool dialog_on_screen(const window_geometry& g, const picture& closed,
                             const std::string& screen_file = {}) {
    picture now;
    if (!read_screen(g, now, screen_file)) return false;
    int changed = 0;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            if (std::abs(now.level(x, y) - closed.level(x, y)) > 48) ++changed;
    return changed > 2000;
}
