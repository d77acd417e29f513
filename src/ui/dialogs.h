#pragma once
// The dialogs of the menu bar and the keys: the about box, the time dialog (one at a time; opening it
// again raises it), the image-size dialog and the file dialogs that save the view as an image, load a
// command file and save the state. They open on the main thread's next UI frame and act when the
// user confirms; every text comes from the UI string table.
#include <string>

#include "gfx/image.h"

void open_about_box();
// The time dialog opened from the current simulated time, or the open one raised.
void open_time_dialog();
bool time_dialog_open();
void save_image_dialog();
void save_image_with_size();
void load_commands_dialog();
void save_state_dialog();

// What the file dialogs do with the chosen path. The view comes from the retained frame, so neither
// the menu bar nor a dialog is in it; a failure shows the error box.
bool save_view_image(const std::string& path, int filter_index);
// The sequence sub-mode left, the file loaded into the state slot and its "STATE" run, and the menu
// bar rebuilt to list the file's flagged sets and sequences.
void load_command_file(const std::string& path);

// The image written by the 1-based filter index of the image dialogs: 1 JPEG (quality 90), 2 PNG,
// 3 BMP, replacing the file at `path` whole or not at all: "" once written, else why not (any other
// index, an image without pixels, a full disk ...).
std::string write_image_by_filter(const image& im, const std::string& path, int filter_index);
// A picture the image dialogs could not save: a line on stderr and the error box, both naming the
// file and the reason.
void report_unsaved_picture(const std::string& path, const std::string& reason);
// The scene rendered off-screen at the size chosen in the image-size dialog and written to the
// file chosen there; false when no file was chosen, and false, reported as report_unsaved_picture
// says, when nothing was written.
bool render_and_save_image_at_size();
// The largest image the context can render off-screen.
void max_image_size(int& width, int& height);
// The caution the image-size dialog shows for a size outside 1 .. maximum, or "" for a size it takes.
std::string image_size_caution(int width, int height, int max_width, int max_height);
// A box of the dialogs' failures, captioned "Error" in the current language.
void show_error_box(const std::string& text);
// The redraw asked for after a dialog's work.
void redraw_after_dialog();
