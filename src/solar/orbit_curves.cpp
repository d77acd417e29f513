/*
 * Fills and refreshes the point lists of the orbit curves in space_curves. Minor-body curves are
 * built once from their elements as an ellipse or a clipped hyperbola about the origin; planet
 * curves are rebuilt from the osculating orbits about sun_position, satellite curves from
 * satellite_orbit_point_at for a date, and scale circles and S-star curves by their own helpers.
 * Each pass over the list holds space_curve_lock.
 */
#include "solar/orbit_curves.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "deepsky/s_stars.h"
#include "formats/settings.h"
#include "gfx/ui_strings.h"
#include "solar/satellite_orbit_points.h"
#include "solar/scale_lines.h"

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr int INTERSTELLAR_TYPE = 13;

const char* small_object_color(const small_object& body) {
    // Interstellar objects take their colour key before the dwarf-planet test.
    if (body.type == INTERSTELLAR_TYPE) return "OrbitInterstellarObject";
    return body.dwarf_planet ? "OrbitDwarfPlanet" : "OrbitSmallObject";
}

void sample_ellipse(const orbit_elements& orbit, std::vector<vector3<double>>& points) {
    // Semi-minor axis b = a sqrt(1 - e^2).
    const double b = orbit.a * std::sqrt(1 - orbit.e * orbit.e);
    for (int i = 0; i < SMALL_OBJECT_ORBIT_POINTS; ++i) {
        // E is the eccentric anomaly at equal steps; the point relative to the focus is a(cos E -
        // e), b sin E. Worked: e = 0.5 and E = 0 give x = 0.5a, the perihelion.
        const double E = TWO_PI * i / SMALL_OBJECT_ORBIT_POINTS;
        const vector3<double> in_plane{orbit.a * (std::cos(E) - orbit.e), b * std::sin(E), 0};
        // Turned into scene axes by the orbit's orientation, then converted from AU to parsecs.
        points.push_back(orbit.orientation * in_plane * double(AU_IN_PC));
    }
}

// From 1000 AU inbound to 1000 AU outbound, both ends included; nothing when the perihelion lies
// beyond the cut, where the end anomaly has no value.
void sample_hyperbola(const orbit_elements& orbit, std::vector<vector3<double>>& points) {
    const double e = orbit.e;
    // p is the semi-latus rectum a(e^2 - 1), with a taken as positive.
    const double p = orbit.a * (e * e - 1);
    if (orbit.a * (e - 1) > HYPERBOLA_CUT_AU) return;
    // Solving r = p / (1 + e cos v) for r = 1000 AU gives cos v_max = (p / 1000 - 1) / e; the
    // clamp keeps rounding inside acos's domain.
    const double v_max = std::acos(std::clamp((p / HYPERBOLA_CUT_AU - 1) / e, -1.0, 1.0));
    const int last = SMALL_OBJECT_ORBIT_POINTS - 1;
    for (int i = 0; i <= last; ++i) {
        // v runs from -v_max at i = 0 to +v_max at i = last, passing the perihelion at the middle.
        const double v = (double(i) / last - 0.5) * 2 * v_max;
        const double r = p / (1 + e * std::cos(v));
        const vector3<double> in_plane{r * std::cos(v), r * std::sin(v), 0};
        points.push_back(orbit.orientation * in_plane * double(AU_IN_PC));
    }
}

void sample_planet(space_curve& curve) {
    const int k = curve.owner.index;
    curve.points.clear();
    // An out-of-range index leaves the curve empty.
    if (k < 0 || k >= PLANET_COUNT) return;
    curve.points.reserve(PLANET_ORBIT_POINTS);
    for (int i = 0; i < PLANET_ORBIT_POINTS; ++i) {
        const float angle = float(i * TWO_PI / PLANET_ORBIT_POINTS);
        // Osculating-orbit positions are in AU about the Sun and are moved to sun_position in
        // parsecs.
        curve.points.push_back(sun_position +
                               orbit_position_at_anomaly(osculating_orbits[k], angle) * double(AU_IN_PC));
    }
}

void sample_satellite(space_curve& curve, double jd) {
    const int n = int(curve.points.size());
    // Keeps the list's existing length, so the caller sets the count first.
    for (int i = 0; i < n; ++i)
        curve.points[size_t(i)] = satellite_orbit_point_at(curve.owner.index, jd, float(i * TWO_PI / n));
}

}  // namespace

void compute_orbit_points(space_curve& curve) {
    curve.points.clear();
    // Cleared first, so an unknown body or non-finite elements leave an empty curve.
    if (!small_objects.contains(curve.owner.index)) return;
    const orbit_elements& orbit = small_objects[curve.owner.index].orbit;
    if (!std::isfinite(orbit.a) || !std::isfinite(orbit.e)) return;
    // e = 1 and negative e match neither branch and give no points.
    if (orbit.e >= 0 && orbit.e < 1)
        sample_ellipse(orbit, curve.points);
    else if (orbit.e > 1)
        sample_hyperbola(orbit, curve.points);
}

void build_small_object_orbits() {
    std::lock_guard lock(space_curve_lock);
    for (int i = 0; i < small_objects.size(); ++i) {
        const small_object& body = small_objects[i];
        if (find_ui_string(body.key) < 0) continue;
        space_curve curve;
        // The owner index is the small_objects row that later lookups use.
        curve.owner = kvl_object(OBJECT_SMALL_BODY, i, 0, 0);
        curve.color_key = small_object_color(body);
        // The width is taken from the settings when the curve is built.
        curve.line_width = global_settings.color.orbit_width;
        compute_orbit_points(curve);
        add_space_curve(std::move(curve));
    }
}

void remove_small_object_orbits() {
    remove_space_curves(OBJECT_SMALL_BODY);
}

void update_orbit_curves(double jd) {
    std::lock_guard lock(space_curve_lock);
    for (space_curve& curve : space_curves) {
        switch (curve.owner.kind) {
        case OBJECT_PLANET:
            sample_planet(curve);
            break;
        case OBJECT_SATELLITE:
            // Resized on every pass so the satellite curve always holds SATELLITE_ORBIT_POINTS
            // points here.
            curve.points.resize(SATELLITE_ORBIT_POINTS);
            sample_satellite(curve, jd);
            break;
        case OBJECT_SMALL_BODY:
            compute_orbit_points(curve);
            break;
        case OBJECT_SCALE_LINE:
        case OBJECT_GALACTIC_SCALE_LINE:
            // The flag selects the galactic variant of the scale circle.
            scale_circle_points(curve, SCALE_CIRCLE_POINTS, curve.owner.kind == OBJECT_GALACTIC_SCALE_LINE);
            break;
        case OBJECT_S_STAR:
            s_star_orbit_curve_points(curve);
            break;
        default:
            break;
        }
    }
}

void update_orbit_samples() {
    // The time is read before the lock is taken.
    const double jd = current_jd();
    std::lock_guard lock(space_curve_lock);
    for (space_curve& curve : space_curves) {
        // Only planet and satellite curves are resampled; every other curve keeps its points.
        if (curve.owner.kind == OBJECT_PLANET) sample_planet(curve);
        if (curve.owner.kind == OBJECT_SATELLITE) sample_satellite(curve, jd);
    }
}

vector3<double> space_curve_offset(const space_curve& curve) {
    // Minor-body points are relative to the origin (sample_ellipse adds no Sun term), while planet
    // points already include sun_position.
    return curve.owner.kind == OBJECT_SMALL_BODY ? sun_position : vector3<double>{};
}

bool is_open_orbit(const space_curve& curve) {
    // Reads the table's current eccentricity, not the curve's points.
    return curve.owner.kind == OBJECT_SMALL_BODY && small_objects.contains(curve.owner.index) &&
           small_objects[curve.owner.index].orbit.e > 1;
}
