/*
 * Draws the status panel shown while frames are saved. It reads the recording's progress and the
 * output parameters, formats a mode line with the output size and a frame counter, and centres
 * three lines in a panel over the current draw window. font_lock is held while the text is drawn.
 */
#include <GL/glew.h>

#include <cstdio>
#include <mutex>

#include "display/display_layout.h"
#include "display/frame_output.h"
#include "display/status_panel.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/gl_font.h"
#include "gfx/text_draw.h"
#include "scene/frame_recording.h"

namespace {

void mode_line(const output_frames_params& p, char* text, size_t size) {
    switch (p.output_type) {
    case OUTPUT_DOME_MASTER:
        // Dome master and cube show width for both sides, matching their square render.
        std::snprintf(text, size, "Dome Master Mode (%d x %d)", p.width, p.width);
        break;
    case OUTPUT_EQUIRECTANGULAR:
        std::snprintf(text, size, "Equirectangular Mode (%d x %d)", p.width, p.height);
        break;
    case OUTPUT_CUBE:
        std::snprintf(text, size, "Cube Mode (%d x %d)", p.width, p.width);
        break;
    default:
        std::snprintf(text, size, "Normal Mode (%d x %d)", p.width, p.height);
        break;
    }
}

// Centred on the pen's line, `lines` text lines below it.
void centred_line(const char* text, float lines) {
    glPushMatrix();
    glTranslatef(0, -lines, 0);
    draw_text_utf8_centered(glyph_font, text, false);
    glPopMatrix();
}

}  // namespace

void draw_frame_output_status() {
    const frame_output_progress f = get_frame_output_progress();
    const output_frames_params p = get_output_frames_params();
    char mode[100], frame[100];
    mode_line(p, mode, sizeof mode);
    // With first 10, last 40 and current 24 this reads "Frame: 25  (15 / 30)".
    std::snprintf(frame, sizeof frame, "Frame: %d  (%d / %d)", f.current + 1, f.current + 1 - f.first,
                  f.last - f.first);
    const kvl_draw_window& dw = get_draw_window(current_display_mode());
    const int w = dw.width, h = dw.height;
    // A window with no size gets no panel.
    if (w <= 0 || h <= 0) return;
    begin_status_panel(w, h, 0.1f, 1, 0.4f, 0);
    {
        // One lock covers all three lines, so other text drawing cannot interleave with them.
        const std::lock_guard lock(font_lock());
        centred_line("Saving frame images...", 0);
        centred_line(mode, 1);
        centred_line(frame, 3);
    }
    end_status_panel();
}
