/*
 * Formats the texts and numbers behind the head-up read-outs without touching OpenGL: the date and
 * clock, the date's alpha, the frame rate, the view-information and debug lines, and the table of
 * key-help rows. Formatted numbers pass through printed, which caps each result at a given length,
 * and language texts come from ui_text.
 */
#include "guides/hud_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/constants.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"

namespace {

constexpr size_t LINE_BYTES = 99;   // a debug or frame-rate line
constexpr size_t INFO_BYTES = 255;  // a view-information line

template <typename... Args>
std::string printed(size_t limit, const char* format, Args... args) {
    char buffer[INFO_BYTES + 1];
    // The result is cut to limit characters and never runs past the 256-byte buffer.
    std::snprintf(buffer, std::min(sizeof buffer, limit + 1), format, args...);
    return buffer;
}

}  // namespace

const help_row help_rows[HELP_ROWS] = {
    {"HELP_X", "HELP_X_CMT"},           {"HELP_ARROW", "HELP_ARROW_CMT"},
    {"HELP_PAGEUP", "HELP_PAGEUP_CMT"}, {"HELP_1_ARROW", "HELP_1_ARROW_CMT"},
    {"HELP_3_4", "HELP_3_4_CMT"},       {"HELP_Z_ARROW", "HELP_Z_ARROW_CMT"},
    {"HELP_Z_3_4", "HELP_Z_3_4_CMT"},   {"HELP_Z_O_P", "HELP_Z_O_P_CMT"},
    {"HELP_Z_5", "HELP_Z_5_CMT"},       {"HELP_T", "HELP_T_CMT"},
    {"HELP_F1", "HELP_F1_CMT"},         {"HELP_F2", "HELP_F2_CMT"},
    {"HELP_F3_F4", "HELP_F3_F4_CMT"},   {"HELP_F5", "HELP_F5_CMT"},
    {"HELP_F6", "HELP_F6_CMT"},         {"HELP_F7_F8", "HELP_F7_F8_CMT"},
    {"HELP_F9", "HELP_F9_CMT"},         {"HELP_F10", "HELP_F10_CMT"},
    {"HELP_F11", "HELP_F11_CMT"},       {"HELP_F12", "HELP_F12_CMT"},
    {"HELP_C", "HELP_C_CMT"},           {"HELP_E_F_L", "HELP_E_F_L_CMT"},
    {"HELP_CTRL_S", "HELP_CTRL_S_CMT"}, {"HELP_ALT_ENTER", "HELP_ALT_ENTER_CMT"},
};

std::string format_date(int year, int month, int day) {
    const std::string pattern = ui_text("DATE_FMT");
    std::string out;
    // For example, with the pattern "%d.%m.%Y", day 7, month 14 and year 812 give " 7", ".", the
    // MONTH_12 text, "." and " 812".
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 == pattern.size()) break;
        const char c = pattern[++i];
        const char upper = char(std::toupper(static_cast<unsigned char>(c)));
        if (upper == 'Y')
            out += printed(16, "%4d", year);
        else if (upper == 'M')
            out += ui_text("MONTH_" + std::to_string(std::clamp(month, 1, 12)));
        else if (upper == 'D')
            out += printed(16, "%2d", day);
        else
            out += {'%', c};
    }
    return out;
}

date_readout date_readout_at(double local_jd, bool seconds) {
    const date_time t = jd_to_clock_time(local_jd);
    return {t, format_date(t.year, t.month, t.day), clock_text(t, seconds)};
}

std::string clock_text(const date_time& t, bool seconds) {
    return seconds ? printed(16, "%02d:%02d:%02d", int(t.hour), int(t.minute), int(t.second))
                   : printed(16, "%02d:%02d", int(t.hour), int(t.minute));
}

float date_alpha(float date_alpha_setting, const date_fade_state& fade, bool space_view, double extent_ly) {
    // When the fade switch hides the date the result is 0 whatever the setting. In the space view
    // an extent of 11 light years keeps 1 - 9 / 18 = 0.5 of the alpha.
    if (fade.fade_switch && !fade.visible) return 0;
    float a = date_alpha_setting;
    if (fade.fade_switch) a *= fade.value;
    if (space_view) {
        if (extent_ly > 20) return 0;
        if (extent_ly > 2) a *= float(1 - (extent_ly - 2) / 18);
    }
    return a;
}

double frames_per_second(float mean_render_ms, float mean_gap_ms) {
    const double period = double(mean_render_ms) + double(mean_gap_ms);
    // A zero period gives infinity instead of dividing by zero; for example, 10 ms of render time
    // plus a 10 ms gap gives 1000 / 20 = 50 fps.
    return period == 0 ? std::numeric_limits<double>::infinity() : 1000 / period;
}

std::string view_distance_line(double distance_pc) {
    const float length = float(PC_IN_M);
    const double ly = distance_pc / LY_IN_PC_EXACT;
    // Above one light year the second figure is in light years, otherwise in astronomical units;
    // the metres use the parsec constant rounded to float precision.
    const bool far = ly > 1;
    return printed(INFO_BYTES, "%s : %.1le m   (%.1le %s)", ui_text("VIEWINFO_DISTANCE").c_str(),
                   distance_pc * double(length), far ? ly : distance_pc / AU_IN_PC_EXACT,
                   ui_text(far ? "VIEWINFO_LY" : "VIEWINFO_AU").c_str());
}

std::string view_direction_line(double azimuth_deg, double latitude_deg) {
    // Only a single 360 is added, so -90 becomes 270 while values below -360 stay negative.
    if (azimuth_deg < 0) azimuth_deg += 360;
    // try_format_ui_text gets the language text, both numbers and the byte limit; when it returns
    // nothing, the fixed "(az, lat)" format is used.
    if (auto text = try_format_ui_text(ui_text("VIEWINFO_VIEW_DIRECTION_FMT"), {azimuth_deg, latitude_deg},
                                       INFO_BYTES))
        return *text;
    return printed(INFO_BYTES, "(%.2lf, %.2lf)", azimuth_deg, latitude_deg);
}

std::string quaternion_line(const char* key, const quaternion<double>& q) {
    return printed(INFO_BYTES, "%s : (%.2le %.2le %.2le %.2le)", ui_text(key).c_str(), q.w, q.x, q.y, q.z);
}

std::vector<std::string> debug_lines(const debug_values& v) {
    // Delta T is the TT − UT difference in days times 86400 seconds; the scale passes through
    // float before both it and its base-10 log are printed.
    const double ut = jd_tt_to_ut(v.jd_tt);
    const float scale = float(v.scale);
    const float log_l_ref = 0;  // nothing sets it
    return {
        printed(LINE_BYTES, "L_ref = %.2e", double(v.l_ref)),
        printed(LINE_BYTES, "Julian Date (TT) = %lf", v.jd_tt),
        printed(LINE_BYTES, "Julian Date (UT) = %lf", ut),
        printed(LINE_BYTES, "Delta T = %lf s", (v.jd_tt - ut) * 24 * 3600),
        printed(LINE_BYTES, "Scale = %.3le pc", double(scale)),
        printed(LINE_BYTES, "Log Scale = %.3le  Log L_r_e_f = %.3le", double(std::log10(scale)),
                double(log_l_ref)),
        printed(LINE_BYTES, "Window size = (%d,%d)", v.window_width, v.window_height),
    };
}
