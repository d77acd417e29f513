/*
 * Implements the save-image, load-commands and save-state file dialogs and the helpers they share.
 * ask_file shows the platform browser, restores the program's directory and hands on a chosen path
 * and filter index only when the dialog was not cancelled. The work then runs later: saving an
 * image waits until after a UI frame and reads the retained frame, while loading and saving state
 * are posted to the main thread. Image writing goes through write_image_by_filter, and failures
 * reach both stderr and the error box.
 */
#include <cstdio>

#include "display/retained_frame.h"
#include "formats/file_replace.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/bmp_file.h"
#include "gfx/dialog_words.h"
#include "gfx/image_stream.h"
#include "gfx/jpeg_file.h"
#include "gfx/png_file.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "platform/file_browser.h"
#include "platform/message_box.h"
#include "platform/task_queue.h"
#include "scene/state_file.h"
#include "script/command_def_file.h"
#include "script/redraw.h"
#include "script/submodes.h"
#include "ui/dialogs.h"
#include "ui/menu_bar_window.h"

namespace {

// The 1-based filter indices of the image dialogs' type list.
enum image_filter { JPEG_FILTER = 1, PNG_FILTER = 2, BMP_FILTER = 3 };

// The working directory goes back to the program's after every file dialog, as callers expect.
void ask_file(const char* title_key, const char* filter_key, bool save,
              std::function<void(const std::string&, int)> chosen) {
    show_file_dialog({.title = ui_text(title_key),
                      .filter_text = ui_text(filter_key),
                      .words = current_file_browser_words(),
                      .save = save,
                      .directory = {},
                      .done = [chosen = std::move(chosen)](const std::string& path, int filter_index) {
                          restore_program_directory();
                          // A filter index of 0 or less means the dialog was cancelled, and the
                          // callback is not called.
                          if (filter_index > 0) chosen(path, filter_index);
                      }});
    redraw_after_dialog();
}

}  // namespace

bool save_view_image(const std::string& path, int filter_index) {
    image im;
    // Three channels are asked of the frame read.
    im.channels = 3;
    if (!read_retained_frame(im)) {
        show_error_box(ui_text("DLG_VIEW_NOT_READ"));
        return false;
    }
    const std::string failure = write_image_by_filter(im, path, filter_index);
    // An empty string means the file was written.
    if (failure.empty()) return true;
    report_unsaved_picture(path, failure);
    return false;
}

void report_unsaved_picture(const std::string& path, const std::string& reason) {
    report_unsaved("The picture", path, reason);
    show_error_box(format_ui_text(ui_text("DLG_PICTURE_NOT_SAVED_FMT"), {std::string_view(path)}) + "\n" +
                   reason);
}

void load_command_file(const std::string& path) {
    // Leaves the sequence sub-mode first so the loaded state does not run inside it.
    if (get_mode(MODE_SUBMODE) == SUBMODE_SEQUENCE) leave_sub_mode();
    load_state_file(path);
    // Only a stand-alone machine rebuilds its menu bar here.
    if (current_machine_role() == machine_role::stand_alone) rebuild_menu_bar();
    redraw_after_dialog();
}

// Shown from a dialog's drawing or from the work its answer starts, where no one can wait for it.
void show_error_box(const std::string& text) {
    open_message_box({.text = text, .caption = ui_text("DLG_ERROR_CAPTION"), .words = current_box_words()},
                     nullptr);
}

void redraw_after_dialog() {
    request_redraw();
}

std::string write_image_by_filter(const image& im, const std::string& path, int filter_index) {
    switch (filter_index) {
    case JPEG_FILTER:
        return write_image_file(
            im, path, [](const image& i, FILE* stream) { return write_jpeg_at_quality(i, stream, 90); });
    case PNG_FILTER:
        return write_image_file(im, path, write_png);
    case BMP_FILTER:
        return write_image_file(im, path, save_bmp);
    default:
        // Any other index writes nothing and returns the reason as text.
        return ui_text("DLG_IMAGE_TYPE_UNKNOWN");
    }
}

void save_image_dialog() {
    ask_file("SAVEIMAGE_TITLE", "SAVEIMAGE_FILTER", true, [](const std::string& path, int filter_index) {
        // Deferred until after the UI frame, so the dialog is not in the picture.
        run_after_ui_frame([path, filter_index] { save_view_image(path, filter_index); });
    });
}

void load_commands_dialog() {
    ask_file("LOAD_COMMANDS_TITLE", "LOAD_COMMANDS_FILTER", false, [](const std::string& path, int) {
        // The path is copied into the task, because it outlives this callback.
        post_main_thread_task([path] { load_command_file(path); });
    });
}

void save_state_dialog() {
    // The state is written later on the main thread, and no result is returned to the dialog.
    ask_file("SAVE_STATE_TITLE", "SAVE_STATE_FILTER", true,
             [](const std::string& path, int) { post_main_thread_task([path] { write_state_file(path); }); });
}
