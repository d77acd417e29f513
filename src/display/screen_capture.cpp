/*
 * capture_screen sets an atomic flag and asks for a redraw. During the frame, capture_drawn_frame
 * takes the flag, so each request yields one file. It reads the pixels in the way the display mode
 * needs and writes a PNG, reporting any failure.
 */
#include "display/screen_capture.h"

#include <atomic>

#include "display/capture.h"
#include "display/retained_frame.h"
#include "formats/file_replace.h"
#include "formats/modes.h"
#include "gfx/image.h"
#include "gfx/image_stream.h"
#include "gfx/png_file.h"
#include "gfx/read_frame_buffer.h"
#include "script/redraw.h"

namespace {

// Set by the capture command on any thread, taken by the main thread's frame; atomic.
std::atomic<bool> capture_asked{false};

}  // namespace

void capture_screen() {
    capture_asked = true;
    request_redraw();
}

bool capture_pending() {
    return capture_asked;
}

void capture_drawn_frame(int width, int height) {
    // Test and clear happen in one step; a request arriving afterwards stays set for the next
    // frame.
    if (!capture_asked.exchange(false)) return;
    image im;
    im.channels = 3;
    switch (get_mode(MODE_DISPMODE)) {
    case MODE_DISPLAY_DOME_MASTER:
        capture_dome_master(im);
        break;
    case MODE_DISPLAY_EQUIRECTANGULAR:
        capture_equirectangular(im);
        break;
    default:
        // The retained frame is preferred; otherwise the bound buffer is read from its lower-left
        // corner.
        if (!read_retained_frame(im)) read_frame_buffer(im, 0, 0, width, height);
        break;
    }
    const std::string failure = write_image_file(im, CAPTURE_FILE_NAME, write_png);
    if (!failure.empty()) report_unsaved("The capture", CAPTURE_FILE_NAME, failure);
}
