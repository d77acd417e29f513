#pragma once
// What the dialogs share with the UI drawing inside the platform layer.
#include <string_view>

// Every open dialog drawn, in opening order, a raised one on top. Inside the UI frame.
void draw_dialogs();
// The tasks of run_after_ui_frame, in order; tasks they add wait for the next frame.
void run_after_ui_frame_tasks();
// Whether a dialog opened, was raised or closed since the last call: the UI then draws a few more
// frames, as a new window takes one frame to measure itself before it shows.
bool take_dialogs_changed();
// Whether an ImGui window of that name is a dialog's.
bool is_dialog_window(std::string_view window_name);
// Esc or Enter went down while the UI had the keyboard: the next UI frame gives it to the dialog
// that has it.
void note_escape_press();
void note_enter_press();
// A dialog has opened but is not yet ready for keys (not drawn yet, or its field not yet
// holding the keyboard): what is typed meanwhile waits for it.
bool dialog_keyboard_settling();
// One that is settling takes no key typed before it showed (a message box, which must not be
// answered unseen): keys pressed meanwhile are dropped, not held.
bool settling_dialog_drops_early_keys();
