/*
 * Decides for each orbit curve whether the switches let it show and how strongly it is faded.
 * calc_orbit_fade dispatches on the owner's kind to a helper that mostly multiplies ramp, on the
 * view scale against a size for that kind, by apparent_size, on the orbit's angular size from the
 * camera; the result is clamped to 0 .. 1. is_orbit_visible dispatches likewise to each group's
 * display, orbit and select switches.
 */
#include "solar/orbit_display.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "deepsky/s_stars.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/object_positions.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/scale_lines.h"
#include "solar/small_objects.h"

namespace {

const double AU = double(AU_IN_PC);
const double KM = double(KM_TO_PC);
constexpr double PLANET_FADE_START_AU = 0.035;
constexpr double FULL_SIZE_ANGLE = 7 * std::numbers::pi / 180;
constexpr double TARGET_NEAR_KM = 10000;
constexpr int INTERSTELLAR_TYPE = 13;
constexpr int SCALE_SQUARE_ROW = 20;

// 0 below 1, 1 above 5, linear between.
double ramp(double x) {
    if (!(x >= 1)) return 0;
    // Worked: x = 3 gives 1 - 2/4 = 0.5; NaN fails x >= 1 and gives 0.
    return x > 5 ? 1 : 1 - (5 - x) / 4;
}

// 1 for an apparent size of at least 7 degrees (times the settings' factor), falling as its 4th power.
double apparent_size(double angle) {
    const double full = FULL_SIZE_ANGLE * double(global_settings.configuration.fade_angle_factor);
    // Angles at or above the full size give 1, an infinite angle included; NaN gives 0.
    if (!(angle < full)) return std::isnan(angle) ? 0 : 1;
    const double r = angle / full;
    // Worked: half the full angle gives 0.5^4 = 0.0625.
    return r * r * r * r;
}

// 1 below 0.2, 0 above 1.
double fade_out(double y) {
    if (y > 1) return 0;
    // Worked: y = 0.6 gives 1 - 0.4/0.8 = 0.5.
    return y < 0.2 ? 1 : 1 - (y - 0.2) / 0.8;
}

double planet_radius_pc(int k, int main_mode) {
    if (k < 0 || k >= int(planets.size())) return 0;
    // Zoom row 0 in the space view, 3 otherwise, as for the planet's label magnification.
    const float zoom = current_zoom_factor(main_mode == MODE_MAIN_SPACE ? 0 : 3);
    return planets[size_t(k)].radius * double(zoom) * KM;
}

double planet_fade(const kvl_draw_struct& view, int k) {
    const vector3<double> p = planet_object_position(k);
    // The orbit appears as view_scale passes 0.035 AU and is full at five times that; its angular
    // size is the diameter 2|p| about the origin over the camera distance.
    return ramp(view.view_scale / (PLANET_FADE_START_AU * AU)) *
           apparent_size(2 * p.norm() / (p - view.camera.position).norm());
}

double satellite_fade(const kvl_draw_struct& view, int k) {
    if (!satellites.contains(k)) return 0;
    const satellite& s = satellites[k];
    const vector3<double> q = planet_object_position(s.planet_index);
    const double R = planet_radius_pc(s.planet_index, view.main_mode);
    // Fades in as view_scale passes eight planet radii; the orbit's diameter is taken as 1.5 times
    // twice the satellite's distance from its planet.
    return ramp(view.view_scale / (8 * R)) *
           apparent_size(2 * 1.5 * (s.current_position - q).norm() /
                         (s.current_position - view.camera.position).norm());
}

double small_object_reference_au(const small_object& body) {
    if (body.type >= 0 && body.type <= 9) return 3;
    // The perihelion distance for an interstellar object.
    if (body.type == INTERSTELLAR_TYPE) return body.orbit.a * std::abs(1 - body.orbit.e);
    return 60;
}

double small_object_fade(const kvl_draw_struct& view, int k) {
    if (!small_objects.contains(k)) return 0;
    const small_object& body = small_objects[k];
    const vector3<double> x = body.orbit.position * AU;
    double t;
    // When the view target is within 10000 km of the body, a fixed kilometre scale is used
    // instead, larger for Ryugu's number.
    if ((x - view.target_position).norm() > TARGET_NEAR_KM * KM)
        t = ramp(view.view_scale / (small_object_reference_au(body) * AU));
    else
        t = ramp(view.view_scale / ((body.number == RYUGU_NUMBER ? 2e8 : 1e6) * KM));
    return t * apparent_size(2 * body.orbit_size * AU / (x - view.camera.position).norm());
}

bool galactic_target() {
    const int kind = current_target_object().kind;
    return kind == OBJECT_S_STAR || kind == OBJECT_GALACTIC_CENTER || kind == OBJECT_OUR_GALAXY;
}

double scale_circle_fade(const kvl_draw_struct& view, const space_curve& curve) {
    // Galactic scale lines show only for a galactic target, ordinary ones only for any other.
    if (galactic_target() != (curve.owner.kind == OBJECT_GALACTIC_SCALE_LINE)) return 0;
    scale_line_row row;
    if (!scale_line_anchor_row(curve.owner.index, row)) return 0;
    if (!(row.radius > 0)) return 0;
    // Fades in from view_scale = radius to five radii and out from 14 to 70 radii.
    return ramp(view.view_scale / row.radius) * fade_out(view.view_scale / (70 * row.radius));
}

double s_star_fade(const kvl_draw_struct& view) {
    const vector3<double> centre = get_object_position(kvl_object(OBJECT_GALACTIC_CENTER, 0, 0, 0));
    // A fixed size of 20000 AU seen from the camera's distance to the galactic centre.
    return apparent_size(20000 * AU / (centre - view.camera.position).norm());
}

// Both switches on, and when the group's select switch is on, the body selected.
bool shown(int display, int orbit, int select, bool selected) {
    return is_switch_on(display) && is_switch_on(orbit) && (!is_switch_on(select) || selected);
}

bool small_object_visible(int k) {
    if (!small_objects.contains(k)) return false;
    const small_object& body = small_objects[k];
    // Types 11 and 12 use the TNO switches, as Pluto does below.
    if (body.type == 11 || body.type == 12)
        return shown(SWITCH_TNO_DISP, SWITCH_TNO_ORBIT, SWITCH_TNO_SELECT, body.selected);
    if (body.type == INTERSTELLAR_TYPE)
        return shown(SWITCH_ISO_DISP, SWITCH_ISO_ORBIT, SWITCH_ISO_SELECT, body.selected);
    return shown(SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_ORBIT, SWITCH_MINOR_PLANET_SELECT,
                 body.selected);
}

bool planet_visible(int k) {
    if (k < 0 || k >= int(planets.size())) return false;
    const bool selected = is_selected(planets[size_t(k)].key);
    if (k == PLUTO_INDEX) return shown(SWITCH_TNO_DISP, SWITCH_TNO_ORBIT, SWITCH_TNO_SELECT, selected);
    return shown(SWITCH_PLANET_DISP, SWITCH_PLANET_ORBIT, SWITCH_PLANET_SELECT, selected);
}

bool satellite_visible(int k) {
    if (!satellites.contains(k)) return false;
    return shown(SWITCH_SATELLITE_DISP, SWITCH_SATELLITE_ORBIT, SWITCH_SATELLITE_SELECT,
                 is_selected(satellites[k].key));
}

}  // namespace

float calc_orbit_fade(const kvl_draw_struct& view, const space_curve& curve) {
    double f = 1;
    switch (curve.owner.kind) {
    case OBJECT_PLANET:
        f = planet_fade(view, curve.owner.index);
        break;
    case OBJECT_SATELLITE:
        f = satellite_fade(view, curve.owner.index);
        break;
    case OBJECT_SMALL_BODY:
        f = small_object_fade(view, curve.owner.index);
        break;
    case OBJECT_S_STAR:
        f = s_star_fade(view);
        break;
    case OBJECT_SCALE_LINE:
    case OBJECT_GALACTIC_SCALE_LINE:
        f = scale_circle_fade(view, curve);
        break;
    default:
        break;
    }
    // A camera on the body or a zero radius gives no finite factor: nothing is drawn then.
    return std::isfinite(f) ? float(std::clamp(f, 0.0, 1.0)) : 0.0f;
}

float orbit_fade_of_owner(const kvl_draw_struct& view, const kvl_object& owner) {
    // A temporary curve carrying only the owner, enough for each fade helper.
    space_curve curve;
    curve.owner = owner;
    return calc_orbit_fade(view, curve);
}

bool is_orbit_visible(const space_curve& curve) {
    const int k = curve.owner.index;
    switch (curve.owner.kind) {
    case OBJECT_PLANET:
        return planet_visible(k);
    case OBJECT_SATELLITE:
        return satellite_visible(k);
    case OBJECT_SMALL_BODY:
        return small_object_visible(k);
    case OBJECT_S_STAR:
        return shown(SWITCH_STAR_DISP, SWITCH_STAR_ORBIT, SWITCH_STAR_SELECT, is_s_star_selected(k));
    case OBJECT_SCALE_LINE:
    case OBJECT_GALACTIC_SCALE_LINE:
        // Row SCALE_SQUARE_ROW also shows under the scale-square switch.
        return is_switch_on(SWITCH_SCALE_CIRCLE_DISP) ||
               (k == SCALE_SQUARE_ROW && is_switch_on(SWITCH_SCALE_SQUARE_DISP));
    default:
        // Any other kind counts as visible.
        return true;
    }
}
