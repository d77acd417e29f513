/*
 * Implements the time dialog's model: a local date, hour, minute and second, the texts of their
 * fields, and the conversion back to JD(TT). time_dialog_at turns the opening JD(TT) into UT,
 * shifts it by the zone, splits it into fields and records what it showed. Typed edits, spinners,
 * calendar picks and the preset buttons then change the fields and their texts. applied_jd_tt
 * gives back the opened JD while nothing shown differs from the opening; otherwise it rebuilds a
 * local JD from the fields. Typed text that does not parse is kept as typed; a parsed value that
 * is out of range puts the field's number back.
 */
#include "ui/time_dialog_model.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/julian_date.h"
#include "core/time_scales.h"

namespace {

void show_fields(time_dialog_model& m) {
    m.year_text = std::to_string(m.date.year);
    for (int i = 0; i < 3; ++i) m.time_text[i] = std::to_string(m.time[i]);
}

// Whole seconds, as the applied half second expects, and the ones the view's clock shows.
void take_local_jd(time_dialog_model& m, double jd_local) {
    const date_time d = jd_to_clock_time(jd_local);
    m.date = {int(d.year), int(d.month), int(d.day)};
    m.time[HOUR_FIELD] = d.hour;
    m.time[MINUTE_FIELD] = d.minute;
    // int() truncates, so 12.9 s shows as 12; applied_jd_tt adds 0.5 to land mid-second.
    m.time[SECOND_FIELD] = int(d.second);
    show_fields(m);
}

bool shows_opened_time(const time_dialog_model& m, double zone_hours) {
    const calendar_date& d = m.date;
    const calendar_date& o = m.opened_date;
    // The zone is compared exactly, as a double; any field that differs means the fields are
    // rebuilt instead.
    return m.opened_jd_tt && zone_hours == m.opened_zone_hours && d.year == o.year && d.month == o.month &&
           d.day == o.day && std::equal(std::begin(m.time), std::end(m.time), std::begin(m.opened_time));
}

}  // namespace

std::optional<int> parse_int_field(std::string_view text) {
    // strtol needs a terminated string, and a string_view need not be one.
    const std::string copy(text);
    const char* start = copy.c_str();
    char* end = nullptr;
    // Cleared so an ERANGE left by an earlier call is not read as this one's overflow.
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // strtol skips leading blanks and takes a sign. No digits leaves end at start, so "abc" and ""
    // give nothing. The int bounds matter where long is wider than int.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    // Only spaces and tabs may follow: "12 " gives 12, "12a" gives nothing.
    for (const char* c = end; *c; ++c)
        if (*c != ' ' && *c != '\t') return std::nullopt;
    return int(value);
}

int time_field_limit(time_field field) {
    return field == HOUR_FIELD ? 23 : 59;
}

time_dialog_model time_dialog_at(double jd_tt, double zone_hours) {
    time_dialog_model m;
    // The zone is in hours and the JD in days, so +2 h adds 2/24 ≈ 0.0833 day.
    take_local_jd(m, jd_tt_to_ut(jd_tt) + zone_hours / 24);
    m.opened_jd_tt = jd_tt;
    m.opened_zone_hours = zone_hours;
    m.opened_date = m.date;
    std::copy(std::begin(m.time), std::end(m.time), std::begin(m.opened_time));
    return m;
}

void edit_time_field(time_dialog_model& m, time_field field, const std::string& text) {
    const std::optional<int> value = parse_int_field(text);
    if (!value) {
        // Unparsable text such as an empty field stays as typed so the user can keep editing; the
        // number keeps its last value.
        m.time_text[field] = text;
        return;
    }
    // Negative values count as above the limit, as an unsigned comparison has it.
    if (unsigned(*value) > unsigned(time_field_limit(field))) {
        // Restoring the text of the stored value; e.g. typing 75 into minutes shows the previous
        // minute again.
        m.time_text[field] = std::to_string(m.time[field]);
        return;
    }
    m.time[field] = *value;
    m.time_text[field] = text;
}

void edit_year_field(time_dialog_model& m, const std::string& text) {
    const std::optional<int> value = parse_int_field(text);
    m.year_text = text;
    // The text is kept first. For the same year the function returns early, so the day is not
    // clamped again.
    if (!value || *value == m.date.year) return;
    if (*value < 0 || *value > TIME_DIALOG_MAX_YEAR) {
        m.year_text = std::to_string(m.date.year);
        return;
    }
    m.date.year = *value;
    // Holds the day within days_in_month for the new year, so a day past the month's end drops to
    // its last day.
    m.date.day = std::min(m.date.day, days_in_month(m.date.year, m.date.month));
}

void spin_time_field(time_dialog_model& m, time_field field, int step) {
    const int limit = time_field_limit(field);
    int position = m.time[field];
    if (position <= 0 && step < 0) position = limit + 1;
    if (position >= limit && step > 0) position = -1;
    // Wrap trace: minute 0 with step −1 starts from 60 and gives 59; 59 with step +1 starts from
    // −1 and gives 0. A larger jump clamps instead, e.g. hour 22 with step +5 gives 23.
    m.time[field] = std::clamp(position + step, 0, limit);
    m.time_text[field] = std::to_string(m.time[field]);
    m.spin_field = field;
}

void spin_year_field(time_dialog_model& m, int step) {
    // Clamping to 3000, not 2999, lets edit_year_field refuse it and put the year back.
    const int year = std::clamp(m.date.year + step, 0, TIME_DIALOG_MAX_YEAR + 1);
    edit_year_field(m, std::to_string(year));
}

void pick_date(time_dialog_model& m, const calendar_date& date) {
    // The calendar's date is taken as it is, with no year range check.
    m.date = date;
    m.year_text = std::to_string(date.year);
}

void set_tonight(time_dialog_model& m) {
    // The date is kept; only the three time fields change, and show_fields refreshes all the
    // texts.
    m.time[HOUR_FIELD] = 20;
    m.time[MINUTE_FIELD] = 0;
    m.time[SECOND_FIELD] = 0;
    show_fields(m);
}

void set_present_time(time_dialog_model& m, double jd_ut, double zone_hours) {
    take_local_jd(m, jd_ut + zone_hours / 24);
}

double applied_jd_tt(const time_dialog_model& m, double zone_hours) {
    if (shows_opened_time(m, zone_hours)) return *m.opened_jd_tt;
    const double local = calendar_to_jd(m.date.year, m.date.month, m.date.day, m.time[HOUR_FIELD],
                                        m.time[MINUTE_FIELD], m.time[SECOND_FIELD] + 0.5);
    // Example: 12:00:00 local at zone +2 becomes 10:00:00.5 UT, then TT through jd_ut_to_tt.
    return jd_ut_to_tt(local - zone_hours / 24);
}
