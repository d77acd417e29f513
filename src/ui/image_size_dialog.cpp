/*
 * The dialog that saves an image at a chosen size. Its width and height fields are bounded by the
 * largest framebuffer. Pressing Save checks the size and opens the file dialog; the chosen path
 * then leads to an offscreen render at that size, which is written to the file. One process-wide
 * image_size_state keeps the last size between openings. It also carries the path, the filter and
 * the requested size from the file dialog's callback to the render, which runs after the UI frame.
 * The size is cut to the maximum again on each opening and again at render time.
 */
#include <algorithm>
#include <memory>
#include <mutex>

#include "display/capture.h"
#include "formats/paths.h"
#include "gfx/dialog_words.h"
#include "gfx/gl_context_setup.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "platform/file_browser.h"
#include "platform/window_ui.h"
#include "scene/scene_state.h"
#include "ui/dialogs.h"
#include "ui/time_dialog_model.h"

namespace {

// The size used on the first opening, each side cut to the maximum.
constexpr int first_size = 1024;

// Kept for the run: the last accepted size and what the file dialog chose.
struct image_size_state {
    std::mutex lock;
    // False until the first opening sets the default size.
    bool sized = false;
    int width = 0, height = 0;
    // The texts the user edits; width and height follow each successful parse.
    std::string width_text, height_text;
    std::string path;
    // The file dialog's filter choice; a value below 1 counts as cancelled and clears path.
    int filter_index = -1;
    // The size as it was at Save time; the render uses it even if the fields change afterwards.
    int requested_width = 0, requested_height = 0;
};

image_size_state& state() {
    // Allocated once and never freed, so the state outlives static destructors.
    static image_size_state* s = new image_size_state;
    return *s;
}

void limit_to_maximum(image_size_state& s) {
    int max_width = 0, max_height = 0;
    max_image_size(max_width, max_height);
    if (!s.sized) {
        s.width = std::min(max_width, first_size);
        s.height = std::min(max_height, first_size);
        s.sized = true;
    }
    // A remembered size larger than the current maximum is cut: 4096 with a maximum of 2048
    // becomes 2048.
    s.width = std::min(s.width, max_width);
    s.height = std::min(s.height, max_height);
    s.width_text = std::to_string(s.width);
    s.height_text = std::to_string(s.height);
}

void size_field(const char* id, std::string& text, int& value, bool first) {
    dialog_digit_field(
        id, text, 80,
        [&value](const std::string& typed) {
            // Text that does not parse keeps the old value, while the field keeps what was typed.
            if (const std::optional<int> parsed = parse_int_field(typed)) value = *parsed;
            return typed;
        },
        first);
}

// The wait cursor shows during the render, and the dialog closes whether or not the save
// succeeded.
void save_at_size(int dialog) {
    show_wait_cursor(true);
    render_and_save_image_at_size();
    show_wait_cursor(false);
    close_dialog(dialog);
    redraw_after_dialog();
}

void choose_file(int dialog, int width, int height) {
    show_file_dialog({.title = ui_text("SAVEIMAGE_TITLE"),
                      .filter_text = ui_text("SAVEIMAGE_FILTER"),
                      .words = current_file_browser_words(),
                      .save = true,
                      .directory = {},
                      .done = [dialog, width, height](const std::string& path, int filter_index) {
                          restore_program_directory();
                          image_size_state& s = state();
                          s.filter_index = filter_index;
                          // A filter index below 1 is treated as cancelled: path is cleared and
                          // nothing is saved.
                          if (filter_index < 1) {
                              s.path.clear();
                              return;
                          }
                          s.path = path;
                          s.requested_width = width;
                          s.requested_height = height;
                          // The save is deferred until after the current UI frame and captures
                          // only the dialog id.
                          run_after_ui_frame([dialog] { save_at_size(dialog); });
                      }});
}

void press_save(int dialog, const image_size_state& s) {
    int max_width = 0, max_height = 0;
    max_image_size(max_width, max_height);
    // An empty caution means the size can be used.
    const std::string caution = image_size_caution(s.width, s.height, max_width, max_height);
    if (!caution.empty())
        show_error_box(caution);
    else
        choose_file(dialog, s.width, s.height);
}

bool draw_image_size_dialog(const std::shared_ptr<int>& dialog) {
    image_size_state& s = state();
    int max_width = 0, max_height = 0;
    max_image_size(max_width, max_height);
    const std::string max_format = ui_text("DLG_IMAGE_MAX_FMT");
    dialog_text(ui_text("DLG_IMAGE_WIDTH"));
    dialog_same_line(120);
    size_field("##width", s.width_text, s.width, true);
    dialog_same_line();
    dialog_text(format_ui_text(max_format, {(long long)max_width}));
    dialog_text(ui_text("DLG_IMAGE_HEIGHT"));
    dialog_same_line(120);
    size_field("##height", s.height_text, s.height, false);
    dialog_same_line();
    dialog_text(format_ui_text(max_format, {(long long)max_height}));
    // Save is the default button: Enter presses it.
    if (dialog_button(ui_text("DLG_IMAGE_SAVE_BUTTON"), 80) || dialog_enter_pressed()) press_save(*dialog, s);
    dialog_same_line();
    // Returning false, when Cancel is pressed, closes the dialog.
    return !dialog_button(ui_text("DLG_IMAGE_CANCEL_BUTTON"), 80);
}

}  // namespace

void max_image_size(int& width, int& height) {
    width = max_framebuffer_size.width;
    height = max_framebuffer_size.height;
}

std::string image_size_caution(int width, int height, int max_width, int max_height) {
    // Sides of zero or less are checked before the maximum, so 0 x 5000 shows the minimum caution.
    if (width <= 0 || height <= 0) return format_ui_text(ui_text("DLG_IMAGE_SIZE_MIN_CAUTION"), {});
    if (width > max_width || height > max_height)
        return format_ui_text(ui_text("DLG_IMAGE_SIZE_MAX_CAUTION"),
                              {(long long)max_width, (long long)max_height});
    return {};
}

void save_image_with_size() {
    // path is cleared so that a render without a new file choice returns early.
    limit_to_maximum(state());
    state().path.clear();
    // The id sits in a shared pointer so that the draw callback, made before open_dialog returns,
    // can read it.
    auto dialog = std::make_shared<int>(0);
    *dialog = open_dialog({.title = {},
                           .current_title = [] { return ui_text("DLG_IMAGE_TITLE"); },
                           .modal = true,
                           .width = 0,
                           .at_corner = true,
                           .draw = [dialog] { return draw_image_size_dialog(dialog); },
                           .cancel = {}});
    redraw_after_dialog();
}

bool render_and_save_image_at_size() {
    image_size_state& s = state();
    const frame_parameters* frame = update_scene_state();
    // With no path or no frame, nothing is rendered and nothing is reported.
    if (s.path.empty() || !frame) return false;
    int max_width = 0, max_height = 0;
    max_image_size(max_width, max_height);
    image im;
    im.channels = 3;
    // The message stays the render failure if the capture fails; otherwise it becomes the writer's
    // result, which is empty on success.
    std::string failure = ui_text("DLG_IMAGE_NOT_RENDERED");
    if (capture_scene_offscreen(*frame, im, std::min(s.requested_width, max_width),
                                std::min(s.requested_height, max_height)))
        failure = write_image_by_filter(im, s.path, s.filter_index);
    if (failure.empty()) return true;
    report_unsaved_picture(s.path, failure);
    return false;
}
