/*
 * Opens and draws the non-modal time dialog, whose state is a time_dialog_model shared with the
 * draw callback. open_time_dialog raises the dialog if it is already open instead of making a
 * second one. Otherwise it builds the model from the current JD and zone and registers a draw
 * lambda that owns the model. Each frame lays out the date, the time and the OK, Apply and Cancel
 * buttons. Edits go through the model's functions, and apply turns the fields into a set-time
 * command. The dialog closes when the draw returns false.
 */
#include <atomic>
#include <memory>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "gfx/dialog_words.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "script/time_commands.h"
#include "ui/dialogs.h"
#include "ui/time_dialog_model.h"

namespace {

// Written by the menu command that opens the dialog (timer or main thread), read on the main thread; atomic.
std::atomic<dialog_id> time_dialog{0};

constexpr unsigned calendar_background = 0xafafaf;
constexpr unsigned month_background = 0xf8f5e1;

// The zone is read again here, not taken from the opening, so a zone change since then makes
// applied_jd_tt rebuild the time from the fields rather than give back the opened time.
void apply(const time_dialog_model& m) {
    set_time_jd_command(applied_jd_tt(m, time_zone()));
    redraw_after_dialog();
}

void draw_date(time_dialog_model& m) {
    dialog_text(ui_text("DLG_TIME_DATE"));
    // The calendar edits a copy, so its choice reaches the model only through pick_date, which
    // also refreshes the year text.
    calendar_date date = m.date;
    if (dialog_month_calendar("##calendar", date, calendar_background, month_background,
                              current_calendar_words()))
        pick_date(m, date);
    // The first field has the keyboard as the dialog opens.
    dialog_digit_field(
        "##year", m.year_text, 60,
        [&m](const std::string& text) {
            edit_year_field(m, text);
            // The field then shows what the model kept, which may be the old year put back by
            // edit_year_field.
            return m.year_text;
        },
        true);
    dialog_same_line();
    // A step of 0 means the spinner was not pressed this frame.
    if (const int step = dialog_spin_buttons("##year_spin")) spin_year_field(m, step);
    dialog_same_line();
    dialog_text(ui_text("DLG_TIME_YEAR"));
}

void draw_time_field(time_dialog_model& m, time_field field, const char* id, const char* label_key) {
    dialog_digit_field(id, m.time_text[field], 36, [&m, field](const std::string& text) {
        edit_time_field(m, field, text);
        return m.time_text[field];
    });
    // Records the last focused field, so the one shared time spinner steps the hour, minute or
    // second the user last worked in.
    if (dialog_last_field_focused()) m.spin_field = field;
    dialog_same_line();
    dialog_text(ui_text(label_key));
    dialog_same_line();
}

void draw_time(time_dialog_model& m) {
    dialog_text(ui_text("DLG_TIME_TIME"));
    draw_time_field(m, HOUR_FIELD, "##hour", "DLG_TIME_HOUR");
    draw_time_field(m, MINUTE_FIELD, "##minute", "DLG_TIME_MINUTE");
    draw_time_field(m, SECOND_FIELD, "##second", "DLG_TIME_SECOND");
    if (const int step = dialog_spin_buttons("##time_spin")) spin_time_field(m, m.spin_field, step);
    if (dialog_button(ui_text("DLG_TIME_TONIGHT"))) set_tonight(m);
    dialog_same_line();
    // The system clock's JD is passed as UT, and set_present_time shifts it by the zone.
    if (dialog_button(ui_text("DLG_TIME_PRESENT_TIME")))
        set_present_time(m, system_time_to_jd(), time_zone());
}

// False when the dialog closes.
bool draw_time_dialog(time_dialog_model& m) {
    draw_date(m);
    dialog_separator();
    draw_time(m);
    dialog_separator();
    // OK is the default button: Enter presses it.
    if (dialog_button(ui_text("DLG_TIME_OK"), 80) || dialog_enter_pressed()) {
        apply(m);
        return false;
    }
    dialog_same_line();
    // Apply leaves the dialog open and its opening record untouched, so a later OK with unchanged
    // fields still gives back the opened time.
    if (dialog_button(ui_text("DLG_TIME_APPLY"), 80)) apply(m);
    dialog_same_line();
    // Returning the negation keeps the dialog drawn until Cancel is pressed; Cancel issues no
    // command.
    return !dialog_button(ui_text("DLG_TIME_CANCEL"), 80);
}

}  // namespace

void open_time_dialog() {
    // The atomic is read once into open, so the check and the raise use the same id.
    if (const dialog_id open = time_dialog; open && dialog_is_open(open)) {
        raise_dialog(open);
        redraw_after_dialog();
        return;
    }
    auto model = std::make_shared<time_dialog_model>(time_dialog_at(current_jd(), time_zone()));
    // The title is a function, so ui_text is asked at each draw; the lambda holds the shared model
    // for as long as the dialog keeps it.
    time_dialog = open_dialog({.title = {},
                               .current_title = [] { return ui_text("DLG_TIME_TITLE"); },
                               .modal = false,
                               .width = 0,
                               .draw = [model] { return draw_time_dialog(*model); },
                               .cancel = {}});
    redraw_after_dialog();
}

bool time_dialog_open() {
    const dialog_id open = time_dialog;
    return open && dialog_is_open(open);
}
