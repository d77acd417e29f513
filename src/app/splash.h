#pragma once
// The splash window: while the data load, a borderless 512 x 384 window shows the splash picture,
// the title line and the message of the loading stage. SDL windows belong to the main thread, so
// the main thread paints it whenever the message changes.
#include <atomic>
#include <string>
#include <string_view>

#include "gfx/dib_bitmap.h"
#include "gfx/image.h"
#include "platform/window.h"

constexpr int splash_width = 512;
constexpr int splash_height = 384;
constexpr char splash_picture_name[] = "kovalu_splash.png";

// Null before the window exists and after it was closed.
extern std::atomic<window_handle> splash_window;
// The picture, released when the window closes.
extern dib_bitmap splash_bitmap;

// Opens the window centred on the primary screen and paints it; without a display it does nothing.
void open_splash_window();
// Closes the window when it exists.
void close_splash();

// The window's rectangle, centred on the screen.
window_rect splash_rect(const window_rect& screen);
// The picture into a 24-bit bitmap (blue, green, red; rows bottom-up as in the image). The bitmap is
// kept when its size matches; a picture of no size creates none. Grey pictures are expanded to RGB.
void load_splash_image(const image& picture, dib_bitmap& bitmap);
// What the window shows: the picture from the top-left corner, the title in white at (250, 9) and the
// message in grey at (13, 362), on black.
void compose_splash(dib_bitmap& canvas, const dib_bitmap& picture, std::string_view title,
                    std::string_view message);

// The current loading line; show_loading_message sets it to a key's UI text.
std::string loading_message();
// The loading line replaced and painted at once (on another thread: on the next paint); nothing
// when there is no splash window.
void set_loading_message(std::string text);
// The UI text of `key` (the key itself without one) as the loading line, shown at once; nothing when
// there is no splash window.
void show_loading_message(std::string_view key);
