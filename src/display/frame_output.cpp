/*
 * Turns a running frame recording into image files. Each call of output_sequence_frame reads the
 * recording and the output parameters, then sets the scene to the state the step's transition
 * reaches at that frame. It renders into frame_image according to the output type and writes a PNG
 * named from the base name and the zero-padded frame number. The parameters sit in one struct
 * guarded by output_lock, and items are parsed into a copy that is stored whole. frame_image
 * belongs to the main thread, so stop_frame_output posts its release there.
 */
#include "display/frame_output.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "core/cube_face_table.h"
#include "display/capture.h"
#include "formats/file_replace.h"
#include "formats/key_data.h"
#include "formats/modes.h"
#include "gfx/image_stream.h"
#include "gfx/png_file.h"
#include "platform/task_queue.h"
#include "scene/frame_recording.h"
#include "scene/scene_state.h"
#include "scene/state_blend.h"
#include "script/argument_converters.h"
#include "script/redraw.h"
#include "script/text_helpers.h"

namespace {

std::mutex output_lock;
output_frames_params params;  // under output_lock
// Reused from frame to frame, and cleared with channels reset to 3 after a recording's last frame
// and on stop.
image frame_image;            // main thread only

// A numeric value that does not read throws std::invalid_argument.
void apply_item(output_frames_params& p, const std::string& key, const std::string& value) {
    // Keys match case-insensitively. An unknown key, or an OutputType name not in the list, leaves
    // p unchanged.
    if (stricmp(key, "BaseFileName") == 0) {
        // An empty BaseFileName is ignored, so the previous name stays.
        if (!value.empty()) p.base_file_name = value;
    } else if (stricmp(key, "OutputType") == 0) {
        static const char* const names[] = {"NORMAL", "DOME_MASTER", "CUBE", "EQUIRECTANGULAR"};
        static const int types[] = {OUTPUT_NORMAL, OUTPUT_DOME_MASTER, OUTPUT_CUBE, OUTPUT_EQUIRECTANGULAR};
        for (int i = 0; i < 4; ++i)
            if (stricmp(value, names[i]) == 0) {
                p.output_type = types[i];
                break;
            }
    } else if (stricmp(key, "Width") == 0 || stricmp(key, "W") == 0) {
        p.width = parse_int(value);
    } else if (stricmp(key, "Height") == 0 || stricmp(key, "H") == 0) {
        p.height = parse_int(value);
    } else if (stricmp(key, "NumDigits") == 0) {
        // NumDigits:15 stores 10, and -2 stores 0.
        p.num_digits = std::clamp(parse_int(value), 0, 10);
    } else if (stricmp(key, "FPS") == 0) {
        // The floor keeps show_step_state from dividing by zero or a negative rate; FPS:0 stores
        // 0.001.
        p.fps = std::max(parse_float_e(value), 0.001f);
    }
}

// Every type but CUBE, which saves its faces as it renders them.
void render_frame(const output_frames_params& p, const frame_parameters& frame) {
    switch (p.output_type) {
    case OUTPUT_DOME_MASTER:
        // Dome master renders a square, width by width, and ignores height.
        capture_draw_window(MODE_DISPLAY_DOME_MASTER, frame, frame_image, p.width, p.width);
        break;
    case OUTPUT_EQUIRECTANGULAR:
        capture_draw_window(MODE_DISPLAY_EQUIRECTANGULAR, frame, frame_image, p.width, p.height);
        break;
    default:
        capture_scene_offscreen(frame, frame_image, p.width, p.height);
        break;
    }
}

// The state the step's transition reaches at the frame's time; a step without duration shows its end.
void show_step_state(const frame_recording& s, float fps) {
    // With first 10, last 40, current 25 and fps 30, the transition is shown at 0.5 s of its 1 s.
    if (s.last > s.first)
        interpolate_state(s.from, s.to, float(double(s.current - s.first) / fps),
                          float(double(s.last - s.first) / fps));
    else
        interpolate_state(s.from, s.to, 1, 1);
}

// The file of the frame that could not be written (CUBE: the first of its six), if any.
unsaved_file write_frame(const output_frames_params& p, const std::string& stem) {
    if (frame_image.channels == 0) frame_image.channels = 3;
    // The scene state is read here, after show_step_state has set the interpolated state, so the
    // frame renders that state.
    const frame_parameters& frame = *update_scene_state();
    // CUBE returns here because capture_cube_map saves its own six faces.
    if (p.output_type == OUTPUT_CUBE) return capture_cube_map(frame, stem, frame_image, p.width, false);
    render_frame(p, frame);
    const std::string name = stem + ".png";
    std::string reason = write_image_file(frame_image, name, write_png);
    // An empty reason means the write succeeded, and an empty unsaved_file is returned.
    if (reason.empty()) return {};
    return {name, std::move(reason)};
}

void release_frame_image() {
    frame_image.clear();
    frame_image.channels = 3;
}

}  // namespace

output_frames_params apply_output_frames_items(output_frames_params p,
                                               const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        // Items with fewer than two parts or an empty key are skipped.
        const std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
        if (parts.size() < 2 || parts[0].empty()) continue;
        // Applying to a copy means an item that throws partway leaves p exactly as before.
        output_frames_params changed = p;
        try {
            apply_item(changed, parts[0], parts[1]);
        } catch (const std::invalid_argument&) {
            continue;
        }
        p = changed;
    }
    return p;
}

output_frames_params get_output_frames_params() {
    const std::lock_guard guard(output_lock);
    return params;
}

void set_output_frames_params(const std::vector<std::string>& items) {
    if (items.empty()) return;
    // Parsing works on a snapshot outside the lock; only the final store takes output_lock.
    const output_frames_params changed = apply_output_frames_items(get_output_frames_params(), items);
    const std::lock_guard guard(output_lock);
    params = changed;
}

std::string frame_file_stem(const std::string& base, int num_digits, int frame) {
    // Clamped again because callers can pass any count.
    const int digits = std::clamp(num_digits, 0, 10);
    char number[32];
    // With digits 3 and frame 7 this gives "007", so base "out" becomes "out_007". Digits 0 gives
    // "7", and frame 1234 stays "1234" because the width is only a minimum.
    std::snprintf(number, sizeof number, "%0*d", digits, frame);
    return base + "_" + number;
}

void stop_frame_output() {
    end_frame_recording();
    // Runs on the main thread because that is the only thread that touches frame_image.
    run_or_post_on_main_thread(release_frame_image);
}

bool output_sequence_frame() {
    const frame_recording s = get_frame_recording();
    // With no recording running, nothing is rendered or written.
    if (!s.recording) return false;
    const output_frames_params p = get_output_frames_params();

    const std::string stem = frame_file_stem(p.base_file_name, p.num_digits, s.current);
    show_step_state(s, p.fps);
    const unsaved_file unsaved = write_frame(p, stem);
    request_redraw();

    // Once per recording: a full disk refuses every frame after the first.
    if (!unsaved.path.empty() && first_write_failure())
        report_unsaved("Frame " + std::to_string(s.current), unsaved.path,
                       unsaved.reason + "; the recording goes on");
    // frame_recorded gets the generation read at the start of this call. When it returns false,
    // the function returns before frame_image is released.
    if (!frame_recorded(s.generation)) return false;
    release_frame_image();
    return true;
}
