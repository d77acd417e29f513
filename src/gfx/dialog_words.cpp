/*
 * Gathers the dialog words from the UI string table by key, for the platform's message boxes, file
 * browser and calendar. The file browser's two messages capture their strings when the words are
 * gathered and fill in the file name when called. The calendar heading reads the table again each
 * time it is called.
 */
#include "gfx/dialog_words.h"

#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"

namespace {

constexpr const char* WEEKDAY_KEYS[] = {"DLG_CALENDAR_SUN", "DLG_CALENDAR_MON", "DLG_CALENDAR_TUE",
                                        "DLG_CALENDAR_WED", "DLG_CALENDAR_THU", "DLG_CALENDAR_FRI",
                                        "DLG_CALENDAR_SAT"};

// Tries the format with the month name first, then with the year first; if neither fits, it falls
// back to the name, a space and the year, as in "March 2024".
std::string month_heading(int year, int month) {
    const std::string format = ui_text("DLG_CALENDAR_HEADING_FMT");
    const std::string name = ui_text("DLG_CALENDAR_MONTH_" + std::to_string(month));
    if (auto text = try_format_ui_text(format, {std::string_view(name), (long long)year})) return *text;
    if (auto text = try_format_ui_text(format, {(long long)year, std::string_view(name)})) return *text;
    return name + " " + std::to_string(year);
}

}  // namespace

std::string start_up_text(std::string_view key, std::string_view english) {
    // An empty table means no language has been read yet.
    return ui_string_count() == 0 ? std::string(english) : ui_text(key);
}

message_box_words current_box_words() {
    return {.ok = start_up_text("DLG_MB_OK", "OK"),
            .cancel = start_up_text("DLG_MB_CANCEL", "Cancel"),
            .yes = start_up_text("DLG_MB_YES", "Yes"),
            .no = start_up_text("DLG_MB_NO", "No")};
}

file_browser_words current_file_browser_words() {
    return {.ok = ui_text("DLG_FILE_OK"),
            .cancel = ui_text("DLG_FILE_CANCEL"),
            .name_label = ui_text("DLG_FILE_NAME"),
            .type_label = ui_text("DLG_FILE_TYPE"),
            .box = current_box_words(),
            .replace_question =
                [exists = ui_text("DLG_FILE_EXISTS_FMT"),
                 question = ui_text("DLG_FILE_REPLACE_QUERY")](const std::string& file_name) {
                    // The exists message takes the file name, and the replace question follows on
                    // its own line.
                    return format_ui_text(exists, {std::string_view(file_name)}) + "\n" + question;
                },
            .not_found = [missing = ui_text("DLG_FILE_NOT_FOUND")](
                             const std::string& file_name) { return file_name + "\n" + missing; }};
}

calendar_words current_calendar_words() {
    calendar_words words;
    // Weekday index 0 is Sunday and index 6 is Saturday, following the order of WEEKDAY_KEYS.
    for (size_t day = 0; day < words.weekdays.size(); ++day) words.weekdays[day] = ui_text(WEEKDAY_KEYS[day]);
    words.heading = month_heading;
    return words;
}
