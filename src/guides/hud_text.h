#pragma once
// The texts and numbers of the head-up read-outs, apart from their drawing so that each can be
// checked alone. Language texts come from the UI string table; a format text from a language file
// or the controller is used only when its conversions are the expected ones.
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/quaternion.h"

// The "DATE_FMT" pattern: %Y the year ("%4d"), %M the UI text of MONTH_1..MONTH_12 (the month
// clamped into 1..12), %D the day ("%2d"), letters in either case; any other "%x" is kept as it
// stands and a "%" at the very end ends the text.
std::string format_date(int year, int month, int day);

// The date overlay's texts at a local civil JD, both of the second the time is in
// (jd_to_clock_time): the date as format_date gives it and the time as hh:mm, or hh:mm:ss.
struct date_readout {
    date_time clock;
    std::string date, time;
};
date_readout date_readout_at(double local_jd, bool seconds);
// The time text of a clock time.
std::string clock_text(const date_time& t, bool seconds);

// The date's alpha factor: DateAlpha, times the fade value while DATE_FADE is on; in the space view
// falling from full at a view extent of 2 light years to nothing above 20. 0: not drawn.
struct date_fade_state {
    bool fade_switch = false;
    bool visible = true;
    float value = 1;
};
float date_alpha(float date_alpha_setting, const date_fade_state& fade, bool space_view, double extent_ly);

// 1000 / (mean render time + mean gap), in milliseconds; infinite for empty rings.
double frames_per_second(float mean_render_ms, float mean_gap_ms);

// The third view-information line of the space view: the distance in metres, then in light years
// above 1 light year, else in astronomical units. `distance_pc` in parsecs.
std::string view_distance_line(double distance_pc);
// The fourth line of the planetarium view: "VIEWINFO_VIEW_DIRECTION_FMT" with the azimuth brought
// into [0, 360) and the latitude, or a fixed format when the text does not take two numbers.
std::string view_direction_line(double azimuth_deg, double latitude_deg);
std::string quaternion_line(const char* key, const quaternion<double>& q);

// The seven debug lines.
struct debug_values {
    float l_ref = 1;
    double jd_tt = 0;
    double scale = 1;
    int window_width = 0, window_height = 0;
};
std::vector<std::string> debug_lines(const debug_values& v);

// The rows of the key help, a key and its comment key each: the keys of the on-screen menus and the
// virtual gamepad, the F-keys and the fixed keys, as the default program binds them.
struct help_row {
    const char* key;
    const char* comment;
};
inline constexpr int HELP_ROWS = 24;
extern const help_row help_rows[HELP_ROWS];
