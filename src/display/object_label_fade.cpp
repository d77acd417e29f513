/*
 * Decides whether each scene object's name label is wanted and how strongly it shows. Both entry
 * points check the index against scene_objects, then dispatch on the object's kind. The shown side
 * combines display, name and select switches with the target and the selection. The fade side
 * derives a strength from the view scale, the origin distance and apparent sizes seen from the
 * camera. Scene tables and positions are read directly, so both rely on the scene lock the caller
 * holds.
 */
#include "display/object_label_fade.h"

#include <algorithm>
#include <cmath>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/small_body_records.h"
#include "deepsky/star_services.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/draw_fades.h"
#include "scene/fixed_objects.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/orbit_display.h"
#include "solar/spacecraft.h"

const double minor_planets_label_distance = 2.5 * AU_IN_PC_EXACT;

namespace {

constexpr double au = AU_IN_PC_EXACT;
constexpr double km = KM_IN_PC_EXACT;
// Scale lines with this index also show under the square switch; all other scale lines need the
// circle switch.
constexpr int SCALE_SQUARE_STEP = 20;
constexpr int MINOR_PLANET_TYPE = 5;

bool on(int id) {
    return is_switch_on(id);
}

// The three switches of a group of bodies: display, name, select.
struct name_switches {
    int display, name, select;
};

constexpr name_switches planet_group{SWITCH_PLANET_DISP, SWITCH_PLANET_NAME, SWITCH_PLANET_SELECT};
constexpr name_switches tno_group{SWITCH_TNO_DISP, SWITCH_TNO_NAME, SWITCH_TNO_SELECT};
constexpr name_switches iso_group{SWITCH_ISO_DISP, SWITCH_ISO_NAME, SWITCH_ISO_SELECT};
constexpr name_switches minor_planet_group{SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_NAME,
                                           SWITCH_MINOR_PLANET_SELECT};
constexpr name_switches satellite_group{SWITCH_SATELLITE_DISP, SWITCH_SATELLITE_NAME,
                                        SWITCH_SATELLITE_SELECT};

// The object being the target exempts it from the select switch.
template <class Selected>
bool group_shown(const name_switches& g, bool target, Selected selected) {
    // selected is a callable, so the selection look-up runs only when neither the target test nor
    // the select switch has already decided.
    return on(g.display) && on(g.name) && (target || !on(g.select) || selected());
}

const name_switches& small_body_group(int type) {
    // Small-body types 11 and 12 use the TNO switches, type 13 the ISO switches, and every other
    // type the minor-planet switches.
    if (type == 11 || type == 12) return tno_group;
    return type == 13 ? iso_group : minor_planet_group;
}

bool star_label_shown(const kvl_draw_struct& d, int star) {
    const double o = d.origin_distance;
    // The range test is negated, so a NaN origin distance also hides star labels. Its lower bound
    // of 0.6 matches the start of the star fade ramp.
    if (!on(SWITCH_STAR_DISP) || !any_star_label_switch_on() || !(o >= 0.6 && o <= 150000)) return false;
    return star_label_flag(star);
}

bool fixed_point_label_shown(const kvl_draw_struct& d, int point) {
    const int type =
        point >= 0 && size_t(point) < fixed_objects.size() ? fixed_objects[size_t(point)].type : 0;
    switch (type) {
    case MINOR_PLANET_TYPE:
        return on(SWITCH_MINOR_PLANET_DISP) && on(SWITCH_MINOR_PLANET_NAME);
    case OBJECT_OUR_GALAXY:
        return on(SWITCH_OUR_GALAXY_DISP) && on(SWITCH_OUR_GALAXY_NAME) && d.view_scale >= 4000;
    case FIXED_VIEW_POINT_TYPE:
        return false;
    default:
        return true;
    }
}

bool shown_by_kind(const kvl_draw_struct& d, int i, const kvl_object& e) {
    const bool target = i == d.target_index;
    // Asked only where a select switch is on: a look-up in the selection set.
    const auto selected = [i] { return is_selected(scene_objects[size_t(i)].key); };
    const double s = d.view_scale, o = d.origin_distance;
    switch (e.kind) {
    case OBJECT_SUN:
        return on(SWITCH_SUN_DISP) && on(SWITCH_SUN_NAME);
    case OBJECT_PLANET:
        // Planet index 8 answers to the TNO switches instead of the planet ones.
        return group_shown(e.index == 8 ? tno_group : planet_group, target, selected);
    case OBJECT_SATELLITE:
        return group_shown(satellite_group, target, selected);
    case OBJECT_SMALL_BODY:
        return group_shown(small_body_group(small_object_type(e.index)), target, selected);
    case OBJECT_OORT_CLOUD:
        return on(SWITCH_OORT_CLOUD_DISP) && on(SWITCH_TNO_NAME);
    case OBJECT_STAR:
        return star_label_shown(d, e.index);
    case OBJECT_S_STAR:
        return on(SWITCH_STAR_DISP) && on(SWITCH_STAR_NAME) &&
               (target || !on(SWITCH_STAR_SELECT) || selected());
    case OBJECT_GALACTIC_CENTER:
        return on(SWITCH_SGR_A_ST_DISP) && on(SWITCH_STAR_NAME);
    case OBJECT_GLOBULAR_CLUSTER:
        return on(SWITCH_GLOB_CLSTR_DISP) && on(SWITCH_PLANET_NAME) && (target || o >= 1000);
    case OBJECT_MASER_SOURCE:
        if (!on(SWITCH_KESO_OBJECT_DISP) || !on(SWITCH_STAR_NAME)) return false;
        // Being the target skips the select switch and both scale limits, but not the display and
        // name switches.
        return target || ((!on(SWITCH_STAR_SELECT) || selected()) && s >= 10 && fade_out(s / 100000) >= 0.01);
    case OBJECT_NEARBY_GALAXY:
        if (!on(SWITCH_NEARBY_GALAXY_DISP) || !on(SWITCH_NEARBY_GALAXY_NAME)) return false;
        return target || (o >= 10000 && (!on(SWITCH_NEARBY_GALAXY_SELECT) || selected()));
    case OBJECT_SPACECRAFT:
        return on(SWITCH_SPACECRAFT_DISP) && on(SWITCH_SPACECRAFT_NAME) &&
               spacecraft_started(e.index, d.julian_date);
    case OBJECT_FIXED_POINT:
        return fixed_point_label_shown(d, e.index);
    case OBJECT_SCALE_LINE:
    case OBJECT_GALACTIC_SCALE_LINE:
        return on(SWITCH_SCALE_CIRCLE_DISP) || (e.index == SCALE_SQUARE_STEP && on(SWITCH_SCALE_SQUARE_DISP));
    default:
        return false;
    }
}

// The angle fade of an object `across` long seen from `distance`; nothing for a zero distance.
double apparent(double across, double distance) {
    // A distance of zero or less, with the camera at the object, counts as fully visible.
    return distance > 0 ? angle_fade(across / distance) : 1;
}

double small_body_length_au(double (*length)(int), int body) {
    const double v = length(body);
    // A non-finite length becomes 0. Below, that zeroes the scale fade or the apparent size
    // instead of spreading NaN.
    return std::isfinite(v) ? v : 0;
}

double small_body_fade(const kvl_draw_struct& d, const kvl_object& e, const vector3<double>& p,
                       double distance) {
    const int type = small_object_type(e.index);
    double reference = 60 * au;
    // The reference scale is 3 AU for types up to 9 and 60 AU above. Type 13 uses its own
    // perihelion, so a non-finite perihelion gives reference 0 and a fade of 0.
    if (type <= 9) reference = 3 * au;
    if (type == 13) reference = small_body_length_au(small_object_perihelion_au, e.index) * au;
    double f = 1;
    // Within 10000 km of the target the scale fade is skipped, so f stays 1.
    if ((p - d.target_position).norm() > 10000 * km)
        f = reference > 0 ? fade_in(d.view_scale / reference) : 0;
    const double size = small_body_length_au(small_object_orbit_size_au, e.index) * au;
    return f * apparent(2 * size, distance);
}

// Listed order kept: the approach ramp below 30000 pc decides before the target's own case.
double nearby_galaxy_fade(const kvl_draw_struct& d, bool target, const vector3<double>& p, double distance) {
    const double o = d.origin_distance, s = d.view_scale;
    // This ramp runs from 0 at 10000 pc to 1 at 30000 pc, so o = 20000 gives 0.5.
    if (o < 30000) return (o - 10000) / 20000;
    if (target) {
        if (s > 1e9) return 0;
        // As the target it stays at 1 up to scale 1e8, then falls linearly to 0 at 1e9, so s =
        // 5.5e8 gives 0.5.
        return s > 1e8 ? 1 - (s - 1e8) / 9e8 : 1;
    }
    const double a = apparent((p - galactic_center_position()).norm(), distance);
    if (a < 0.01) return 0;
    const double b = apparent((p - d.target_position).norm(), distance);
    // Otherwise the weaker of the two apparent sizes wins, and each is cut to 0 below 0.01.
    return b < 0.01 ? 0 : std::min(a, b);
}

double our_galaxy_label_fade(double s) {
    // Ramps from 0 at scale 4000 to 1 at 50000 (27000 gives 0.5). Above 1e8 it is scaled down
    // linearly to 0 at 1e9.
    double f = s < 50000 ? (s - 4000) / 46000 : 1;
    if (s > 1e8) f *= 1 - (s - 1e8) / 9e8;
    return f < 0.01 ? 0 : f;
}

double fixed_point_fade(const kvl_draw_struct& d, int point, const vector3<double>& p, double distance) {
    const int type =
        point >= 0 && size_t(point) < fixed_objects.size() ? fixed_objects[size_t(point)].type : 0;
    switch (type) {
    case MINOR_PLANET_TYPE:
        // Fades in as the scale grows against 2.3 times the group's anchor distance, multiplied by
        // the apparent size of twice its distance from the origin.
        return fade_in(d.view_scale / (2.3 * minor_planets_label_distance)) *
               apparent(2 * p.norm(), distance);
    case OBJECT_OUR_GALAXY:
        return our_galaxy_label_fade(d.view_scale);
    case FIXED_VIEW_POINT_TYPE:
        return 0;
    default:
        return apparent(2 * p.norm(), distance);
    }
}

double curve_fade(const kvl_draw_struct& d, const kvl_object& e) {
    return orbit_fade_of_owner(d, e);
}

double fade_by_kind(const kvl_draw_struct& d, int i, const kvl_object& e) {
    const bool target = i == d.target_index;
    const double s = d.view_scale, o = d.origin_distance;
    const vector3<double> p = object_position_under_lock(e);
    const vector3<double>& camera = d.camera.position;
    const double distance = (p - camera).norm();
    switch (e.kind) {
    case OBJECT_SUN:
        if (o < 300) return 1;
        // Full strength within 300 pc of the origin, then (1 - o/50000) squared: o = 25000 gives
        // 0.25, and from 50000 on it is 0.
        return o < 50000 ? (1 - o / 50000) * (1 - o / 50000) : 0;
    case OBJECT_PLANET:
        return apparent(2 * p.norm(), distance);
    case OBJECT_SATELLITE:
    case OBJECT_SCALE_LINE:
    case OBJECT_GALACTIC_SCALE_LINE:
        return curve_fade(d, e);
    case OBJECT_SMALL_BODY:
        return small_body_fade(d, e, p, distance);
    case OBJECT_OORT_CLOUD:
        return apparent(0.4 * 20000 * au, (sun_position - camera).norm());
    case OBJECT_STAR:
        // Below 1.5 a linear ramp starts at 0.6, where star labels begin, so o = 1.05 gives 0.5.
        return o < 1.5 ? (o - 0.6) / 0.9 : apparent(p.norm(), distance);
    case OBJECT_S_STAR:
        return apparent(7000 * au, (galactic_center_position() - camera).norm());
    case OBJECT_GALACTIC_CENTER:
        // Measured from the eye position, where the other kinds use the camera.
        return apparent(500 * au, (galactic_center_position() - d.eye_position).norm());
    case OBJECT_GLOBULAR_CLUSTER:
        return s < 3000 ? (s - 1000) / 2000 : apparent((p - galactic_center_position()).norm(), distance);
    case OBJECT_MASER_SOURCE:
        if (target) return 1;
        if (s < 10) return 0;
        // A linear ramp from scale 10 to 1000 (505 gives 0.5), then fade_out of the scale in units
        // of 100000.
        return s < 1000 ? (s - 10) / 990 : fade_out(s / 100000);
    case OBJECT_NEARBY_GALAXY:
        return nearby_galaxy_fade(d, target, p, distance);
    case OBJECT_SPACECRAFT: {
        const bool selected = is_selected(scene_objects[size_t(i)].key);
        // A selected spacecraft is sized by twice its distance from the origin, any other by twice
        // its own radius.
        return apparent(2 * (selected ? p.norm() : object_radius(e)), distance);
    }
    case OBJECT_FIXED_POINT:
        return fixed_point_fade(d, e.index, p, distance);
    default:
        return 1;
    }
}

}  // namespace

bool object_label_shown(const kvl_draw_struct& d, int object) {
    // The image and 3D chart sub-modes show no object labels at all.
    if (d.sub_mode == SUBMODE_IMAGE || d.sub_mode == SUBMODE_3D_CHART) return false;
    if (object < 0 || size_t(object) >= scene_objects.size()) return false;
    return shown_by_kind(d, object, scene_objects[size_t(object)].object);
}

float calc_object_fade(const kvl_draw_struct& d, int object) {
    if (object < 0 || size_t(object) >= scene_objects.size()) return 0;
    const double f = fade_by_kind(d, object, scene_objects[size_t(object)].object);
    // Non-finite results become 0, so a NaN from any kind's formula hides the label.
    return std::isfinite(f) ? float(f) : 0.0f;
}
