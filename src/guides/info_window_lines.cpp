/*
 * Builds the panel's text lines for presentations 0 to 4. Mode 0 gives the picked object in the
 * space view and azimuth/altitude elsewhere. Mode 1 gives right ascension and declination in
 * sexagesimal form, mode 2 gives them in degrees, and modes 3 and 4 give ecliptic and galactic
 * angles. Ecliptic and galactic angles come from one routine that normalises the direction,
 * rotates it, and takes longitude and latitude. Labels come from ui_text in the language in use,
 * and numbers are formatted with snprintf.
 */
#include "guides/info_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/constants.h"
#include "core/coordinate_conversions.h"
#include "formats/modes.h"
#include "gfx/ui_strings.h"
#include "guides/object_info.h"
#include "scene/landing_site.h"
#include "script/object_table.h"
#include "solar/horizontal_frame.h"

namespace {

constexpr double DEG = 57.29577951308232;

// Every format receives three doubles. printf ignores the trailing ones a format does not use.
// Output longer than 127 characters is truncated.
std::string text(const char* format, double a, double b = 0, double c = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// "Label:  " in the language in use.
std::string label(const char* key) {
    return ui_text(key) + ":  ";
}

std::string degrees_line(const char* label_key, double radians) {
    return label(label_key) + text("%.3f°", radians * DEG);
}

double wrap_turn(double angle) {
    // atan2 returns values in (-pi, pi], so a negative angle such as -pi/2 becomes 3pi/2.
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

sky_angles rotated_angles(const matrix3<double>& rotation, const vector3<double>& d) {
    const double n = d.norm();
    // A zero, NaN or infinite length gives longitude and latitude 0. The negated test also catches
    // NaN, which fails every comparison.
    if (!(n > 0) || !std::isfinite(n)) return {};
    const vector3<double> e = rotation * (d / n);
    // Clamping keeps asin defined when rounding pushes z just past 1 or -1.
    return {wrap_turn(std::atan2(e.y, e.x)), std::asin(std::clamp(e.z, -1.0, 1.0))};
}

void pair_lines(std::vector<std::string>& lines, const char* title_key, const char* first_key, double a,
                const char* second_key, double b) {
    // This replaces any lines already present rather than appending to them.
    lines = {ui_text(title_key), degrees_line(first_key, a), degrees_line(second_key, b)};
}

void object_lines(const kvl_draw_struct& draw, int picked, std::vector<std::string>& lines) {
    // An index outside the table, or an entry of kind OBJECT_NONE, shows only the title and a dash
    // placeholder.
    if (picked < 0 || picked >= scene_object_count() || scene_object(picked).kind == OBJECT_NONE) {
        lines = {ui_text("INFO_WINDOW_OBJECT"), " --- "};
        return;
    }
    compose_object_info(scene_object(picked), draw, lines);
}

void horizontal_lines(const kvl_draw_struct& draw, const vector3<double>& d,
                      std::vector<std::string>& lines) {
    const location here = current_location();
    // The angles are taken at the current location's longitude and latitude, for the view's
    // target.
    const azimuth_altitude aa = calc_azimuth_altitude(draw.target_index, d, here.longitude, here.latitude);
    pair_lines(lines, "INFO_WINDOW_HORIZONTAL", "INFO_WINDOW_AZIMUTH", aa.azimuth, "INFO_WINDOW_ALTITUDE",
               aa.altitude);
}

}  // namespace

sky_angles direction_to_galactic(const vector3<double>& d) {
    return rotated_angles(MAT_ECL_TO_GAL, d);
}

sky_angles direction_to_ecliptic(const vector3<double>& d) {
    return rotated_angles(matrix3<double>::identity(), d);
}

std::string ra_hms_text(double ra_degrees) {
    const hms t = degrees_to_hms(ra_degrees);
    // Hours are printed without padding, while minutes and seconds are padded to two digits.
    return text("%.0f\\Sh %02.0f\\Sm %02.0f\\Ss", t.hours, t.minutes, std::trunc(t.seconds + 0.5));
}

std::string dec_dms_text(double dec_degrees) {
    // The sign comes from the negative flag and not from the degrees, so a declination between -1
    // and 0 degrees still prints '-' before 0.
    const dms_angle a = degrees_to_dms(dec_degrees);
    const int seconds = int16_t(std::trunc(a.seconds + 0.5f));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%c%d° %02d' %02d''", a.negative ? '-' : '+', a.degrees, a.minutes,
                  seconds);
    return buffer;
}

std::vector<std::string> info_window_lines(const kvl_draw_struct& draw, int mode,
                                           const info_pointer& pointer) {
    std::vector<std::string> lines;
    const vector3<double>& d = pointer.direction;
    // Modes outside 0 to 4 leave the list empty.
    switch (mode) {
    case 0:
        if (draw.main_mode == MODE_MAIN_SPACE)
            object_lines(draw, pointer.picked, lines);
        else
            horizontal_lines(draw, d, lines);
        break;
    case 1: {
        const ra_dec_rad e = direction_to_ra_dec(d);
        // Radians are converted to degrees here because both text helpers take degrees.
        lines = {ui_text("INFO_WINDOW_EQUATORIAL"), label("INFO_WINDOW_RA") + ra_hms_text(e.ra * DEG),
                 label("INFO_WINDOW_DEC") + dec_dms_text(e.dec * DEG)};
        break;
    }
    case 2: {
        const ra_dec_rad e = direction_to_ra_dec(d);
        pair_lines(lines, "INFO_WINDOW_EQUATORIAL", "INFO_WINDOW_RA", e.ra, "INFO_WINDOW_DEC", e.dec);
        break;
    }
    case 3: {
        const sky_angles a = direction_to_ecliptic(d);
        pair_lines(lines, "INFO_WINDOW_ECLIPTIC", "INFO_WINDOW_ECLIPTIC_LONGITUDE", a.lon,
                   "INFO_WINDOW_ECLIPTIC_LATITUDE", a.lat);
        break;
    }
    case 4: {
        const sky_angles a = direction_to_galactic(d);
        pair_lines(lines, "INFO_WINDOW_GALACTIC", "INFO_WINDOW_GALACTIC_LONGITUDE", a.lon,
                   "INFO_WINDOW_GALACTIC_LATITUDE", a.lat);
        break;
    }
    default:
        break;
    }
    return lines;
}
