#pragma once
// The time dialog without its window: the local civil date and time it shows, the rules of its
// fields (typed values beyond a field's limit put the current value back, the spinner wraps), and
// the JD(TT) that Apply sets.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

enum time_field { HOUR_FIELD = 0, MINUTE_FIELD = 1, SECOND_FIELD = 2 };
inline constexpr int TIME_DIALOG_MAX_YEAR = 2999;

struct time_dialog_model {
    calendar_date date;
    int time[3] = {0, 0, 0};  // hour, minute, second
    // What the fields show; a refused value puts the current one back.
    std::string year_text;
    std::string time_text[3];
    time_field spin_field = HOUR_FIELD;  // the field the shared spinner serves
    // The time the dialog opened at and what it showed of it: confirmed unchanged, the dialog gives
    // that time back, not the shown whole second, so that each OK leaves the clock where it was.
    std::optional<double> opened_jd_tt;  // none for a dialog not opened at a time
    double opened_zone_hours = 0;
    calendar_date opened_date;
    int opened_time[3] = {0, 0, 0};
};

// An integer and nothing but blanks after it; nothing for any other text.
std::optional<int> parse_int_field(std::string_view text);
// The upper limit of a time field: 23 for the hour, 59 for minutes and seconds.
int time_field_limit(time_field field);

// The civil time east of UT by zone_hours at a JD(TT), as a clock shows it (jd_to_clock_time).
time_dialog_model time_dialog_at(double jd_tt, double zone_hours);
// A typed time field: a value above its limit (or negative) puts the current value back, one in
// range is taken, a text that does not parse changes nothing. Typed or stepped, a field changes
// only itself.
void edit_time_field(time_dialog_model& m, time_field field, const std::string& text);
// A typed year: 0 .. 2999 becomes the date's year, anything else puts the year back.
void edit_year_field(time_dialog_model& m, const std::string& text);
// One spinner step on the field, wrapping from the limit to 0 and back.
void spin_time_field(time_dialog_model& m, time_field field, int step);
// A year spinner step, held inside 0 .. 3000 as the field's spinner range is (3000 is then refused).
void spin_year_field(time_dialog_model& m, int step);
void pick_date(time_dialog_model& m, const calendar_date& date);
// 20:00:00 of the selected date.
void set_tonight(time_dialog_model& m);
// The date and time of a JD(UT) in the zone (the system clock's present).
void set_present_time(time_dialog_model& m, double jd_ut, double zone_hours);
// The time the dialog opened at while its fields and the zone are as they were then; otherwise
// the shown local time and half a second more, as JD(TT).
double applied_jd_tt(const time_dialog_model& m, double zone_hours);
