/*
 * Runs the splash window shown while the data load. The create message reads the splash picture
 * from the data folder into a 24-bit bitmap. Each paint composes a canvas from that picture, the
 * version title and the current loading message, then copies it to the window. The loading message
 * is shared between threads under message_lock: set_loading_message paints at once on the main
 * thread and only invalidates the window elsewhere. On close, splash_window is cleared before the
 * window is destroyed and the bitmap is released, so later message calls find no window and do
 * nothing.
 */
#include "app/splash.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "app/splash_text.h"
#include "formats/dropped_records.h"
#include "formats/paths.h"
#include "formats/version.h"
#include "gfx/image_files.h"
#include "platform/messages.h"
#include "platform/task_queue.h"
#include "platform/window_pixels.h"

// Written by the main thread as the splash opens and closes, read by any thread showing a message; atomic.
std::atomic<window_handle> splash_window{nullptr};
// Written by the create message, read by each paint, released on close.
dib_bitmap splash_bitmap;

namespace {

constexpr text_colour title_colour{0xFF, 0xFF, 0xFF};
constexpr text_colour message_colour{0x99, 0x99, 0x99};

// Written by whoever shows a loading message, read by the painting.
std::mutex message_lock;
// Guarded by message_lock and read only through loading_message, which copies it out under the
// lock.
std::string message_text;

void load_splash_picture() {
    const std::string path = make_path(directories[DIR_DATA], splash_picture_name);
    image picture;
    std::string fault;
    open_failure failure;
    // A failed open leaves its reason in failure.why, if any; a decoding exception clears the
    // picture so that no half-read data reaches the bitmap.
    try {
        if (!load_image(picture, path, failure))
            fault = failure.why.empty() ? "cannot be read as a picture"
                                        : "cannot be opened (" + failure.why + ")";
    } catch (const img_err& error) {
        picture.clear();
        fault = std::string("cannot be decoded: ") + (error.message ? error.message : "");
    }
    // A data set may leave the picture out; one that is there and does not read is damaged.
    if (!fault.empty() && !failure.missing)
        report_file_problem(path, fault + ": the splash window shows no picture");
    // Called whether or not the load succeeded: a picture of no size creates no bitmap, and
    // compose_splash draws the picture only when the bitmap has 24-bit bits, leaving text on
    // black.
    load_splash_image(picture, splash_bitmap);
}

// One canvas per painting thread, kept from paint to paint: fresh memory is costly to touch.
void splash_paint(window_handle window) {
    // Allocated once per thread, at the window's size, on its first paint; compose_splash clears
    // it each time, so nothing from an earlier paint remains.
    thread_local dib_bitmap canvas(splash_width, splash_height, 24);
    compose_splash(canvas, splash_bitmap, version_title, loading_message());
    show_window_pixels(window, canvas.bits.get(), splash_width, splash_height, canvas.stride);
}

intptr_t splash_wndproc(window_handle window, const message& m) {
    switch (m.kind) {
    case message_kind::create:
        load_splash_picture();
        return 0;
    case message_kind::paint:
        splash_paint(window);
        return 0;
    case message_kind::close:
        // Cleared before the window is destroyed, so set_loading_message and close_splash on other
        // threads stop using the handle.
        splash_window = nullptr;
        destroy_window(window);
        // Released after the window is gone; a later window loads the picture again on its create
        // message.
        splash_bitmap.release();
        return 0;
    default:
        return default_window_procedure(window, m);
    }
}

// A picture's pixel in RGB order, whatever its channel count.
void rgb_of(const unsigned char* pixel, int channels, unsigned char rgb[3]) {
    // With three or more channels the first three bytes are taken as RGB and any further channel
    // is dropped; with one or two, the first byte is copied to all three.
    if (channels >= 3) {
        std::memcpy(rgb, pixel, 3);
    } else {
        rgb[0] = rgb[1] = rgb[2] = pixel[0];
    }
}

}  // namespace

window_rect splash_rect(const window_rect& screen) {
    // Centred: on a 1920 x 1080 screen at (0, 0), left = 960 - 256 = 704 and top = 540 - 192 =
    // 348, giving (704, 348) to (1216, 732).
    const int left = screen.left + screen.width() / 2 - splash_width / 2;
    const int top = screen.top + screen.height() / 2 - splash_height / 2;
    return {left, top, left + splash_width, top + splash_height};
}

void load_splash_image(const image& picture, dib_bitmap& bitmap) {
    // An existing bitmap is reused only when it already has the picture's size and 24 bits per
    // pixel.
    const bool same_size = bitmap.bits && bitmap.header.width == picture.width &&
                           bitmap.header.height == picture.height && bitmap.header.bit_count == 24;
    if (!same_size && picture.width > 0 && picture.height > 0)
        bitmap.create(picture.width, picture.height, 24);
    // A bitmap still missing or of another size, an inconsistent picture or one with no channels
    // is left uncopied.
    if (!bitmap.bits || bitmap.header.width != picture.width || bitmap.header.height != picture.height ||
        !image_is_consistent(picture) || picture.channels < 1)
        return;
    for (int y = 0; y < picture.height; ++y) {
        // Source rows are packed as width x channels bytes; target rows step by the bitmap's
        // stride. 64-bit offsets keep the products from overflowing int.
        const unsigned char* source = picture.data + int64_t(y) * picture.width * picture.channels;
        unsigned char* target = bitmap.bits.get() + int64_t(y) * bitmap.stride;
        for (int x = 0; x < picture.width; ++x, source += picture.channels, target += 3) {
            unsigned char rgb[3];
            rgb_of(source, picture.channels, rgb);
            // Stored blue, green, red, the byte order of a 24-bit DIB.
            target[0] = rgb[2];
            target[1] = rgb[1];
            target[2] = rgb[0];
        }
    }
}

void compose_splash(dib_bitmap& canvas, const dib_bitmap& picture, std::string_view title,
                    std::string_view message) {
    // Only a 24-bit canvas is drawn on; anything else is left untouched.
    if (!canvas.bits || canvas.header.bit_count != 24) return;
    const int height = canvas.header.height;
    // The whole canvas is blacked first, so whatever the picture does not cover shows black.
    std::memset(canvas.bits.get(), 0, size_t(int64_t(canvas.stride) * height));
    if (picture.bits && picture.header.bit_count == 24) {
        // The picture is clipped to the canvas: a 600 x 400 picture on the 512 x 384 canvas copies
        // 384 rows of 1536 bytes.
        const int rows = std::min(picture.header.height, height);
        const size_t row_bytes = size_t(3 * std::min(picture.header.width, canvas.header.width));
        // Both are bottom-up; the picture's top row goes to the window's top row.
        for (int t = 0; t < rows; ++t)
            std::memcpy(canvas.bits.get() + int64_t(height - 1 - t) * canvas.stride,
                        picture.bits.get() + int64_t(picture.header.height - 1 - t) * picture.stride,
                        row_bytes);
    }
    // The text is drawn after the picture so it lies over it.
    draw_splash_text(canvas, 250, 9, title, title_colour);
    draw_splash_text(canvas, 13, 362, message, message_colour);
}

void open_splash_window() {
    const std::vector<window_rect> monitors = monitor_rects();
    // Without a monitor no window is made and splash_window stays null, so every later message
    // call does nothing.
    if (monitors.empty()) return;
    window_params params;
    params.title = product_name;
    params.kind = window_kind::popup_topmost;
    // Centred on the first monitor in the list.
    params.rect = splash_rect(monitors.front());
    params.opengl = false;
    window_handle window = create_window(params, splash_wndproc);
    if (!window) return;
    splash_window = window;
    // Painted at once so the window is not blank until its first paint message.
    splash_paint(window);
}

void close_splash() {
    // Read once into a local, so the check and the send use the same handle.
    window_handle window = splash_window;
    if (!window) return;
    message m;
    m.window = window;
    m.kind = message_kind::close;
    // splash_wndproc handles the close: it clears splash_window, destroys the window and frees the
    // bitmap.
    send_message(m);
}

std::string loading_message() {
    std::lock_guard guard(message_lock);
    return message_text;
}

void set_loading_message(std::string text) {
    // Without a window the text is dropped, not kept for a later window.
    window_handle window = splash_window;
    if (!window) return;
    {
        // Scoped so the lock is released before painting; splash_paint calls loading_message,
        // which takes the same non-recursive mutex.
        std::lock_guard guard(message_lock);
        message_text = std::move(text);
    }
    // Only the main thread paints; any other thread invalidates the window so the main thread
    // repaints it on its next paint message.
    if (is_main_thread())
        splash_paint(window);
    else
        invalidate_window(window);
}
