#pragma once
// A message box as the window shows it, found in what the screen shows (screen_picture.h): a dialog
// of the window's UI centred in the window, its title bar in the colour of the dialog that has the
// keyboard. A dialog at the window's corner (a file dialog) or one that a box covers is not taken
// for it.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/screen_picture.h"
#include "support/x_input.h"

struct box_frame {
    int left = 0, right = 0;  // the title bar's first and last column
    int title_top = 0, title_bottom = 0;
    int bottom = 0;  // the last row of its ground
};

// The title bar of the dialog that has the keyboard: one even grey, that of the UI's light style.
inline bool active_title_grey(const unsigned char* p) {
    return std::abs(p[0] - p[1]) <= 2 && std::abs(p[1] - p[2]) <= 2 && p[0] >= 205 && p[0] <= 213;
}

inline bool box_ground(const unsigned char* p) {
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

inline std::optional<box_frame> box_in(const picture& p) {
    constexpr int least_run = 60;
    for (int y = 0; y < p.height(); ++y) {
        int left = -1, right = -1, count = 0;
        for (int x = 0; x < p.width(); ++x)
            if (active_title_grey(p.at(x, y))) {
                if (left < 0) left = x;
                right = x;
                ++count;
            }
        if (count < least_run || std::abs((left + right) / 2 - p.width() / 2) > 8) continue;
        box_frame b{left, right, y, y, y};
        while (b.title_bottom + 1 < p.height() && active_title_grey(p.at(right, b.title_bottom + 1)))
            ++b.title_bottom;
        b.bottom = b.title_bottom;
        while (b.bottom + 1 < p.height() && box_ground(p.at(left + 2, b.bottom + 1))) ++b.bottom;
        if (b.bottom - b.title_bottom > 20) return b;
    }
    return std::nullopt;
}

// On the X server whose screen file is given, the test process's own when none is.
inline std::optional<box_frame> box_on_screen(const std::string& window,
                                              const std::string& screen_file = {}) {
    picture p;
    if (!read_screen(geometry_of(window), p, screen_file)) return std::nullopt;
    return box_in(p);
}

inline bool box_shows(const std::string& window, std::chrono::seconds limit) {
    return wait_for([&window] { return box_on_screen(window).has_value(); }, limit);
}

inline bool box_gone(const std::string& window, std::chrono::seconds limit) {
    return wait_for([&window] { return !box_on_screen(window).has_value(); }, limit);
}

inline bool button_blue(const unsigned char* p) {
    return p[2] - p[0] > 40;
}

// The box's buttons, left to right, as spans of columns on the row through their middle: the UI
// draws them tinted blue on the box's white ground.
struct button_span {
    int left, right, y;
};
inline std::vector<button_span> box_buttons(const picture& p, const box_frame& b) {
    for (int y = b.bottom; y > b.title_bottom; --y) {
        std::vector<button_span> spans;
        for (int x = b.left; x <= b.right; ++x) {
            const bool blue = button_blue(p.at(x, y));
            if (blue && (spans.empty() || spans.back().right != x - 1))
                spans.push_back({x, x, y});
            else if (blue)
                spans.back().right = x;
        }
        std::erase_if(spans, [](const button_span& s) { return s.right - s.left < 30; });
        if (spans.empty()) continue;
        // Up a column left of the label, to the button's top.
        for (button_span& s : spans) {
            int top = y;
            while (top > b.title_bottom && button_blue(p.at(s.left + 3, top - 1))) --top;
            s.y = (top + y) / 2;
        }
        return spans;
    }
    return {};
}

// A left click at the middle of the box's button of that index; false when there is no such button.
inline bool click_box_button(const std::string& window, size_t index) {
    const window_geometry g = geometry_of(window);
    picture p;
    if (!read_screen(g, p)) return false;
    const std::optional<box_frame> b = box_in(p);
    if (!b) return false;
    const std::vector<button_span> buttons = box_buttons(p, *b);
    if (index >= buttons.size()) return false;
    const button_span& s = buttons[index];
    return xdotool("mousemove --sync " + std::to_string(g.x + (s.left + s.right) / 2) + " " +
                   std::to_string(g.y + s.y) + " click 1");
}
