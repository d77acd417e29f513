#pragma once
// Dialog windows drawn by the window's UI (platform/window_ui.h) on the main thread, in place of
// Win32 dialog resources: a dialog is a draw function that lays out its pieces with the widgets
// below on every UI frame until it returns false. Modal dialogs take every event of the window from
// the moment they are opened, keys typed before their first frame included, and leave the view
// behind them as it is; non-modal ones take only the mouse over them. While any dialog is open every
// key is the dialogs'. The widgets are called only from a draw function.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"

using dialog_id = int;  // 0 is none

struct dialog_spec {
    std::string title;
    // When set, asked on every frame for the title in place of `title`: a title that follows a
    // language chosen while the dialog is open.
    std::function<std::string()> current_title = {};
    bool modal = false;
    float width = 0;  // pixels; 0 fits the contents
    // At the top-left corner of the view, below the menu bar, so that the middle of the view stays
    // in sight; otherwise in the middle.
    bool at_corner = false;
    // Lays out the contents; false closes the dialog.
    std::function<bool()> draw;
    // Esc closes the dialog that has the keyboard; this then answers as its Cancel button would.
    std::function<void()> cancel;
    // False for a question that must be seen before it is answered: keys typed before it showed are
    // dropped, not taken.
    bool takes_early_keys = true;
};

// Any thread may open, raise or close a dialog; it appears at the next UI frame.
dialog_id open_dialog(dialog_spec spec);
bool dialog_is_open(dialog_id dialog);
void raise_dialog(dialog_id dialog);
void close_dialog(dialog_id dialog);
bool dialogs_open();
int open_dialog_count();
// The titles the open dialogs show now, in the order they opened.
std::vector<std::string> open_dialog_titles();
void close_all_dialogs();
// Work that a dialog's answer starts, run once the current UI frame is drawn: on the main thread,
// with the window's GL context still current (reading the view, rendering off-screen).
void run_after_ui_frame(std::function<void()> task);

void dialog_text(std::string_view text);
// A text on the line of the field that follows it (dialog_same_line), at the height of its text.
void dialog_label(std::string_view text);
void dialog_same_line(float offset = 0);
void dialog_separator();
// True when pressed.
bool dialog_button(std::string_view label, float width = 0);
// A row of buttons as wide as the widest label (at least `min_width`), centred in the dialog, the
// default one framed as the one Enter presses. The index of the one pressed, -1 for none.
int dialog_button_row(const std::vector<std::string>& labels, int default_index, float min_width);
// A field that takes digits only. Each edit hands the new text to `edited`, which answers the text
// the field shows (the same text, or the value it had when the new one is refused). One that
// `takes_typing` is as in dialog_text_field.
using field_edit = std::function<std::string(const std::string& text)>;
void dialog_digit_field(std::string_view id, std::string& text, float width, const field_edit& edited,
                        bool takes_typing = false);
// Whether the field drawn last has the keyboard focus.
bool dialog_last_field_focused();
// Up and down arrow buttons: +1 when up was pressed, -1 for down, else 0.
int dialog_spin_buttons(std::string_view id);
// A one-line text field; true when its text changed. One that `takes_typing` has the keyboard when
// the dialog opens, and what was typed before it showed goes into it.
bool dialog_text_field(std::string_view id, std::string& text, float width, bool takes_typing = false);
// Whether Enter was pressed for this dialog (once per press), after what was typed before it.
bool dialog_enter_pressed();
// A drop-down list; true when the choice changed.
bool dialog_combo(std::string_view id, const std::vector<std::string>& items, int& index, float width);
// A list row; true when clicked, `activated` also when double-clicked.
bool dialog_list_row(std::string_view text, bool selected, bool& activated);
void dialog_begin_list(std::string_view id, float height);
void dialog_end_list();

// Days of a month in the proleptic Gregorian calendar that the month grid shows.
int days_in_month(int year, int month);
// 0 Sunday .. 6 Saturday.
int weekday_of(int year, int month, int day);
// The date moved by whole months, its day kept inside the new month.
calendar_date add_months(calendar_date date, int months);
// The calendar's words, in the caller's language.
struct calendar_words {
    std::array<std::string, 7> weekdays;                      // Sunday first
    std::function<std::string(int year, int month)> heading;  // the month shown, 1 .. 12
};
// A month grid with arrows to the previous and next month; true when a day was picked or the
// month was changed (the date then holds the choice).
bool dialog_month_calendar(std::string_view id, calendar_date& date, unsigned background_rgb,
                           unsigned month_background_rgb, const calendar_words& words);
