#pragma once
// Top-level windows on SDL2 video. All window functions run on the main thread; other threads post
// their window work to it (platform/task_queue.h). Rectangles are in screen pixels and describe the
// drawing area: the window manager adds its frame outside.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct platform_window;
using window_handle = platform_window*;
struct message;
// Receives every message of its window, Win32 style: what it does not handle it hands to
// default_window_procedure (platform/messages.h).
using window_procedure = intptr_t (*)(window_handle window, const message& m);

struct window_rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const window_rect&) const = default;
};

enum class window_kind {
    framed,         // an ordinary resizable window with a frame
    popup_topmost,  // borderless and above other windows, for display machines
};

struct window_params {
    std::string title;
    window_kind kind = window_kind::framed;
    window_rect rect;
    bool visible = true;
    bool opengl = true;  // the GL pixel format of platform/gl_context.h
};

// The window with its procedure; the procedure receives the create message before this returns.
// Null, with the reason in platform_error(), when there is no display or the window cannot be made.
window_handle create_window(const window_params& params, window_procedure procedure);
// Sends the destroy message, then removes the window; its pending messages are dropped.
void destroy_window(window_handle window);
bool window_exists(window_handle window);
// The reason of the last failure of a window, GL context or display function.
std::string platform_error();

enum class show_command { hide, show, restore, maximize, minimize };
void show_window(window_handle window, show_command command);

window_rect get_window_rect(window_handle window);
void set_window_rect(window_handle window, const window_rect& rect);
bool is_window_maximized(window_handle window);

// What the window returns to after maximising or full screen: its restored rectangle and whether it
// was maximised.
struct window_placement {
    window_rect normal_rect;
    bool maximized = false;
};
window_placement get_window_placement(window_handle window);
void set_window_placement(window_handle window, const window_placement& placement);

struct window_style {
    bool bordered = true;
    bool topmost = false;
    bool operator==(const window_style&) const = default;
};
window_style get_window_style(window_handle window);
void set_window_style(window_handle window, const window_style& style);

// Full screen is a borderless topmost window over one of these rectangles.
std::vector<window_rect> monitor_rects();
// The monitor that holds most of the window (the first monitor when none does).
window_rect monitor_rect(window_handle window);
// The union of all monitors.
window_rect virtual_screen_rect();

// Restores a minimised window, shows it and brings it to the front.
void raise_window(window_handle window);

// The cursor with the Windows display counter: shown while the count is not negative. Returns the
// new count.
int show_cursor(bool show);
// Screen coordinates.
void warp_cursor(int x, int y);
// While captured the window keeps receiving the mouse when the pointer leaves it (a drag).
void capture_mouse(bool capture);
// The cursor in the window's drawing-area coordinates; false without a display.
bool cursor_position(window_handle window, int& x, int& y);

void enable_screen_saver(bool enable);
