/*
 * Finds the scene object under a window pixel: pick_object_at casts a world ray from the eye that
 * the view's matrices imply, depth_walk yields the draw list's objects nearest first, each once,
 * and pick_test_object tests each until one hits. Bodies are tested as ellipsoids in their own
 * frames, labels as their text boxes, small-label objects as a 5-pixel screen radius and the rest
 * as spheres. The hit is stored in pointed_object under the scene lock.
 */
#include "display/picking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "deepsky/star_services.h"
#include "display/label_preparation.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/label.h"
#include "scene/camera_bodies.h"
#include "scene/fixed_objects.h"
#include "scene/object_positions.h"
#include "scene/pointer_direction.h"
#include "scene/render_camera_setup.h"
#include "scene/z_list.h"
#include "scene/zoom_magnification.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/view_params.h"

namespace {

// A kilometre radius times this is in the scene's parsec units, as the hit tests below use it.
constexpr double km = KM_IN_PC_EXACT;
// A fixed object of this type is picked as OUR_GALAXY.
constexpr int GALAXY_FIXED_TYPE = 12;
// From closer to the galactic centre than about 11314 parsecs the eye is inside the Milky Way.
constexpr double GALAXY_INSIDE2 = 1.28e8;
// The Milky Way is picked as an oblate ellipsoid: 8000 parsecs in the galactic plane and 0.2 of
// that (1600) along the pole.
constexpr double GALAXY_RADIUS = 8000;
constexpr double GALAXY_THICKNESS = 0.2;
// Squared pixels, compared strictly: an offset of (3, 4) is exactly 5 pixels and misses.
constexpr double POINT_PICK_RADIUS2 = 25;
constexpr double TINY = 1e-100;

// The ray in a frame where the shape is the sphere of radius `radius`: `scale` divides each axis.
bool ray_hits_scaled_sphere(vector3<double> rel, vector3<double> direction, const vector3<double>& scale,
                            double radius) {
    // Dividing by the scales maps the ellipsoid with semi-axes radius*scale onto a sphere; the
    // direction need not stay unit.
    rel = {rel.x / scale.x, rel.y / scale.y, rel.z / scale.z};
    direction = {direction.x / scale.x, direction.y / scale.y, direction.z / scale.z};
    return ray_hits_sphere(rel, direction, {}, radius);
}

bool hits_planet(int planet, const vector3<double>& rel, const vector3<double>& direction) {
    // In the body's rotated frame the polar axis is z, shortened by the flattening; the radius
    // takes the drawing's zoom factor.
    const matrix3<double>& body = get_rotation_matrix(planet_rotation_index(planet), true);
    const double radius = body_planet_radius_km(planet) * current_zoom_factor(0) * km;
    return ray_hits_scaled_sphere(body * rel, body * direction, {1, 1, 1 - body_planet_flattening(planet)},
                                  radius);
}

bool hits_satellite(int satellite, const vector3<double>& rel, const vector3<double>& direction) {
    vector3<double> r = body_satellite_radii_km(satellite);
    if (!(r.x > 0)) return false;
    if (is_moon_satellite(satellite)) r *= double(current_zoom_factor(0));
    const matrix3<double>& body = get_rotation_matrix(satellite_rotation_index(satellite), true);
    // Semi-axes are taken relative to x: radii (100, 80, 60) km give scale (1, 0.8, 0.6) about a
    // 100 km sphere.
    return ray_hits_scaled_sphere(body * rel, body * direction, {1, r.y / r.x, r.z / r.x}, r.x * km);
}

bool hits_small_body(int body, const vector3<double>& rel, const vector3<double>& direction) {
    const vector3<double> r = body_small_body_radii_km(body);
    if (!(r.x > 0)) return false;
    return ray_hits_scaled_sphere(rel, direction, {1, r.y / r.x, r.z / r.x}, r.x * km);
}

bool hits_milky_way(const vector3<double>& rel, const vector3<double>& direction) {
    if (rel.norm2() < GALAXY_INSIDE2) return false;
    return ray_hits_scaled_sphere(MAT_ECL_TO_GAL * rel, MAT_ECL_TO_GAL * direction, {1, 1, GALAXY_THICKNESS},
                                  GALAXY_RADIUS);
}

// Within 5 pixels of where the object projects, when it lies ahead of the eye.
bool near_projected_point(const kvl_draw_struct& draw, const vector3<double>& p, int x, int y) {
    // Eye-space z not negative puts the point at or behind the eye, where projecting it means
    // nothing.
    if ((draw.world_to_eye * p + draw.eye_translation).z >= 0) return false;
    const vector3<float> at = project_to_window(draw, p);
    const double dx = std::round(at.x) - x, dy = std::round(at.y) - y;
    return dx * dx + dy * dy < POINT_PICK_RADIUS2;
}

// The label's text box, in text units: its width (its height is 1).
float label_box_width(const kvl_draw_struct& draw, const kvl_label& label, const kvl_object& owner) {
    // Stars and the Sun measure their own label text, not label.name; any other owner measures the
    // name.
    if (owner.kind == OBJECT_STAR) return star_label_width(owner.index);
    if (owner.kind == OBJECT_SUN) return ui_text_width(sun_label_key(draw));
    return ui_text_width(label.name);
}

// How far the text stands from its object's centre (parsecs), as the label drawer places it.
double label_offset(const kvl_draw_struct& draw, const kvl_label& label, const kvl_object& owner) {
    if (owner.kind == OBJECT_STAR) return 1.2 * owner.far_size;
    if (owner.kind == OBJECT_SMALL_BODY) return 1.4 * owner.far_size;
    // In space mode a planet, or a satellite for which is_moon_satellite holds, scales by zoom
    // factor 0 and the Sun by factor 1; elsewhere the offset is unscaled.
    double m = 1;
    if (draw.main_mode == MODE_MAIN_SPACE) {
        if (owner.kind == OBJECT_PLANET || (owner.kind == OBJECT_SATELLITE && is_moon_satellite(owner.index)))
            m = current_zoom_factor(0);
        else if (owner.kind == OBJECT_SUN)
            m = current_zoom_factor(1);
    }
    return label.offset_factor * m;
}

// The label's text faces the eye, up and to the right of its object: the ray's point in the text's
// plane, in text units from the text's lower left corner, must fall inside the text box.
bool hits_label(const kvl_draw_struct& draw, const kvl_object& entry, const vector3<double>& origin,
                const vector3<double>& direction) {
    if (entry.index < 0 || size_t(entry.index) >= labels.size()) return false;
    const kvl_label& label = labels[size_t(entry.index)];
    if (label.object < 0) return false;
    const vector3<double> rel = object_position_under_lock(entry) - origin;
    const double distance = rel.norm();
    if (distance * distance < TINY) return false;
    // t points from the eye to the label; right and up span the plane facing the eye, with up as
    // near the camera's up as t allows.
    const vector3<double> t = rel / distance;
    const vector3<double> right = cross(t, draw.camera.up).normalized();
    const vector3<double> up = cross(right, t);
    const double f = dot(direction, t);
    if (std::abs(f) < TINY) return false;
    // That plane holds the points x with dot(x, t) = distance, so the ray meets it at s = distance
    // / f; a negative s is behind the eye.
    const double s = distance / f;
    if (s < 0) return false;
    const double h = text_unit_at(draw, distance) * label.text_scale;
    if (!(h > 0) || !std::isfinite(h)) return false;
    // q is the meeting point relative to the label's anchor, in text units of h parsecs each.
    const vector3<double> q = (direction * s - rel) / h;
    const kvl_object owner = scene_object(label.owner);
    const double k = label_offset(draw, label, owner) / h;
    const double u = dot(q, right) - label.offset_x * k;
    // The +1 lowers a spacecraft's box by one text height: with offset_y*k = 2 it spans 1 to 2
    // along up instead of 2 to 3.
    const double v = dot(q, up) - label.offset_y * k + (owner.kind == OBJECT_SPACECRAFT ? 1 : 0);
    return u > 0 && u < label_box_width(draw, label, owner) && v > 0 && v < 1;
}

// The object a hit entry stands for: a label its owner, our galaxy's label anchor the galaxy.
int picked_entry_object(int index) {
    int object = index;
    const kvl_object e = scene_object(index);
    if (e.kind == OBJECT_LABEL && e.index >= 0 && size_t(e.index) < labels.size() &&
        labels[size_t(e.index)].owner >= 0)
        object = labels[size_t(e.index)].owner;
    const kvl_object o = scene_object(object);
    if (o.kind == OBJECT_FIXED_POINT && o.index >= 0 && size_t(o.index) < fixed_objects.size() &&
        fixed_objects[size_t(o.index)].type == GALAXY_FIXED_TYPE) {
        const int galaxy = find_object_index("OUR_GALAXY");
        if (galaxy >= 0) return galaxy;
    }
    return object;
}

// The near and far lists merged by depth, each object once (one in both passes sits in both lists).
class depth_walk {
  public:
    // Counts are clamped to the lists' sizes, so a stale count never reads past the end.
    explicit depth_walk(const z_list& list)
        : list_(list), near_count_(bounded(list.near_count, list.near_list)),
          far_count_(bounded(list.far_count, list.far_list)) {
        // Marks are generation numbers, so a walk needs no clearing; only when the counter wraps
        // to 0 are all marks reset, or an old mark could match again.
        if (++generation_ == 0) {
            seen_.assign(seen_.size(), 0);
            generation_ = 1;
        }
        if (seen_.size() < scene_objects.size()) seen_.resize(scene_objects.size(), 0);
    }

    // The next object not walked yet; false at the end.
    bool next(int& index) {
        while (near_ < near_count_ || far_ < far_count_) {
            // The near element goes first unless the far one sorts strictly before it, so ties
            // favour near; two depth-ordered lists merge into one depth order.
            const bool from_near = far_ >= far_count_ ||
                                   (near_ < near_count_ && !(list_.far_list[far_] < list_.near_list[near_]));
            index = from_near ? list_.near_list[near_++].index : list_.far_list[far_++].index;
            if (index < 0 || size_t(index) >= seen_.size() || seen_[size_t(index)] == generation_) continue;
            seen_[size_t(index)] = generation_;
            return true;
        }
        return false;
    }

  private:
    static size_t bounded(int count, const std::vector<z_list_elem>& elements) {
        return count > 0 ? std::min(size_t(count), elements.size()) : 0;
    }

    const z_list& list_;
    size_t near_count_, far_count_;
    size_t near_ = 0, far_ = 0;
    // Thread-local statics: kept between walks on one thread, never shared between threads.
    static thread_local std::vector<uint32_t> seen_;
    static thread_local uint32_t generation_;
};

thread_local std::vector<uint32_t> depth_walk::seen_;
thread_local uint32_t depth_walk::generation_ = 0;

}  // namespace

bool ray_hits_sphere(const vector3<double>& origin, const vector3<double>& direction,
                     const vector3<double>& centre, double radius) {
    if (!(radius > 0)) return false;
    const vector3<double> rel = origin - centre;
    // With rel = origin - centre the hit parameter solves a t² + 2 b t + c = 0; the nearer root is
    // (-b - sqrt(disc)) / a, whose sign, as a > 0, is the numerator's.
    const double a = direction.norm2(), b = dot(direction, rel), c = rel.norm2() - radius * radius;
    if (!(a > 0)) return false;
    const double disc = b * b - a * c;
    if (!(disc >= 0)) return false;
    // Origin (0, 0, -10), direction (0, 0, 1), radius 1: a = 1, b = -10, c = 99, disc = 1,
    // numerator 9, a hit. From the centre b = 0 and c < 0, so the numerator is negative and there
    // is no hit.
    return -b - std::sqrt(disc) >= 0;
}

vector3<double> view_eye_position(const kvl_draw_struct& draw) {
    // The eye is where world_to_eye * p + eye_translation is zero, taking eye_to_world as the
    // inverse of world_to_eye.
    return -(draw.eye_to_world * draw.eye_translation);
}

bool pick_test_object(int index, const kvl_draw_struct& draw, int x, int y, const vector3<double>& origin,
                      const vector3<double>& direction, int mode) {
    const kvl_object e = scene_object(index);
    if (e.kind == OBJECT_NONE) return false;
    if (e.kind == OBJECT_LABEL) return hits_label(draw, e, origin, direction);
    const vector3<double> p = object_position_under_lock(e);
    // Small-label objects are tested by screen distance alone.
    if (mode == LABEL_SMALL) return near_projected_point(draw, p, x, y);
    const vector3<double> rel = origin - p;
    switch (e.kind) {
    case OBJECT_PLANET:
        return hits_planet(e.index, rel, direction);
    case OBJECT_SATELLITE:
        return hits_satellite(e.index, rel, direction);
    case OBJECT_SMALL_BODY:
        return hits_small_body(e.index, rel, direction);
    case OBJECT_OUR_GALAXY:
        return hits_milky_way(rel, direction);
    default:
        return ray_hits_sphere(rel, direction, {}, e.far_size);
    }
}

bool pick_object_at(const kvl_draw_struct& draw, const view_rect& rect, int x, int y) {
    const std::lock_guard lock(scene_lock());
    const int previous = pointed_object;
    // Cleared first, so every way out except a hit leaves none pointed.
    pointed_object = -1;
    if (!draw.label_modes || !draw.z_list) return false;
    store_pointer_position(rect, x, y);
    const vector3<double> direction =
        (draw.eye_to_world * pixel_eye_direction(draw, rect, x, y)).normalized();
    const vector3<double> origin = view_eye_position(draw);
    const std::vector<int>& modes = *draw.label_modes;
    depth_walk walk(*draw.z_list);
    // Nearest first: the first object hit wins and those behind it are not tested.
    for (int index = 0; walk.next(index);) {
        const int mode = size_t(index) < modes.size() ? modes[size_t(index)] : LABEL_NONE;
        if (!pick_test_object(index, draw, x, y, origin, direction, mode)) continue;
        pointed_object = picked_entry_object(index);
        return true;
    }
    // No hit: true only when something was pointed at before, so the caller redraws once.
    return previous != -1;
}
