/*
 * Aims the observer at a double-clicked point on the target planet. The pixel's eye ray is
 * intersected with the planet's sphere, and the hit direction becomes a longitude and latitude.
 * The landing orientation for that point is then set and archived.
 */
#include "ui/surface_click.h"

#include <cmath>
#include <mutex>

#include "core/constants.h"
#include "core/kvl_object.h"
#include "display/picking.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/landing.h"
#include "scene/object_positions.h"
#include "scene/planet_lonlat.h"
#include "scene/pointer_direction.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "solar/body_radii.h"
#include "ui/mouse.h"

bool large_enough_to_click(double radius, double distance) {
    // distance > 0 rules out a division by zero; e.g. radius 1 at distance 20 gives 0.05, which is
    // enough.
    return distance > 0 && float(radius / distance) >= MIN_CLICKABLE_RATIO;
}

std::optional<vector3<double>> sphere_hit_direction(const vector3<double>& origin,
                                                    const vector3<double>& direction,
                                                    const vector3<double>& centre, double radius) {
    const vector3<double> rel = origin - centre;
    // This is the half-b form of |rel + t direction|² = radius², so the discriminant is b² - ac.
    const double a = direction.norm2(), b = dot(direction, rel), c = rel.norm2() - radius * radius;
    const double disc = b * b - a * c;
    if (!(a > 0) || !(radius > 0) || !(disc >= 0)) return std::nullopt;
    // This is the nearer root, and a negative one gives none. E.g. origin (0,0,-5), direction
    // (0,0,1) and a unit sphere at 0 give b = -5, c = 24, disc = 1, t = 4 and the result (0,0,-1).
    const double t = (-b - std::sqrt(disc)) / a;
    if (t < 0) return std::nullopt;
    return (rel + direction * t) * (1 / radius);
}

bool turn_to_clicked_surface_point(const kvl_draw_struct& draw, const view_rect& rect, int x, int y) {
    const kvl_object target = current_target_object();
    if (target.kind != OBJECT_PLANET) return false;
    quaternion<double> landed;
    {
        const std::lock_guard lock(scene_lock());
        const double radius = get_planet_radius(MODE_MAIN_SPACE, target.index) * KM_IN_PC_EXACT;
        const vector3<double> centre = object_position_under_lock(target);
        const vector3<double> origin = view_eye_position(draw);
        if (!large_enough_to_click(radius, (centre - origin).norm())) return false;
        const vector3<double> ray = draw.eye_to_world * pixel_eye_direction(draw, rect, x, y);
        const std::optional<vector3<double>> hit = sphere_hit_direction(origin, ray, centre, radius);
        if (!hit) return false;
        const auto [longitude, latitude] = calc_planet_lonlat(target.index, *hit);
        landed = landing_view_orientation(target, longitude, latitude, 0);
        set_observer_orientation(landed);
    }
    // The orientation is set under the lock; the archive and the repaint follow after the lock is
    // released.
    archive_quaternion_command(COMMAND_SET_ORIENTATION, landed);
    mouse_repaint();
    return true;
}
