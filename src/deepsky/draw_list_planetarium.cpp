#include "deepsky/draw_list_planetarium.h"

#include <cmath>

#include "core/body_positions.h"
#include "core/planet_positions.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_indexes.h"
#include "deepsky/star_point_size.h"
#include "deepsky/star_services.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "scene/facing_axes.h"
#include "scene/navigation.h"
#include "script/object_table.h"
#include "script/switches.h"

std::vector<int> planetarium_visible_stars;

namespace {

// The sprite's angular size per unit of point size at the default sky radius.
constexpr double SPRITE_ANGLE = 0.001226;

struct side_planes {
    vector3<double> normals[4];
};

// Left, right, bottom, top of the near frustum through the eye, in eye axes; outside where n . e > 0.
side_planes eye_side_planes(const frustum& f) {
    const double n = f.near;
    const vector3<double> raw[4] = {{-n, 0, -f.left}, {n, 0, f.right}, {0, -n, -f.bottom}, {0, n, f.top}};
    side_planes planes;
    for (int i = 0; i < 4; ++i) {
        const double length = raw[i].norm();
        planes.normals[i] = length > 0 ? raw[i] / length : vector3<double>{};
    }
    return planes;
}

bool outside_by_more_than(const side_planes& planes, const vector3<double>& e, double radius) {
    for (const vector3<double>& n : planes.normals)
        if (dot(n, e) > radius) return true;
    return false;
}

// The target planet's velocity when the directions are aberrated, else none.
bool aberration_velocity(const kvl_draw_struct& d, vector3<double>& velocity) {
    if (!is_switch_on(SWITCH_CALC_ABERRATION)) return false;
    const kvl_object target = scene_object(d.target_index);
    if (target.kind != OBJECT_PLANET) return false;
    velocity = planet_velocity(target.index);
    return true;
}

vector3<float> narrowed(const vector3<double>& v) {
    return {float(v.x), float(v.y), float(v.z)};
}

// A star bright enough to show from the observer: its direction and brightness ratio change only
// with the catalogue, the brightness settings and the observer's place, not from frame to frame.
struct sky_candidate {
    int star;
    vector3<double> direction;
    double brightness;
};

// The stars bright enough to show, and what they were found for.
struct sky_candidates {
    std::vector<sky_candidate> list;
    uint64_t catalogue_version = 0;
    size_t star_count = 0;
    double k = -1;
    vector3<double> observer;
    bool valid = false;
};

// A nearer star moves on the sky by less than 1e-7 of a radian (0.02") while the observer moves
// this far (parsecs, about 3 million km): invisible, so the candidates stay.
constexpr double OBSERVER_TOLERANCE_PC = 1e-7;

double brightness_unit(const kvl_draw_struct& draw) {
    return double(global_settings.star.brightness) * 100000 / star_brightness_divisor() *
           draw.size_factors[0];
}

bool candidates_current(const sky_candidates& c, const kvl_draw_struct& d, size_t count, double k) {
    return c.valid && c.catalogue_version == star_catalogue_version() && c.star_count == count && c.k == k &&
           (c.observer - d.observer_camera.position).norm2() <= OBSERVER_TOLERANCE_PC * OBSERVER_TOLERANCE_PC;
}

void find_candidates(sky_candidates& c, const kvl_draw_struct& d, size_t count, double k) {
    c.list.clear();
    for (size_t i = 0; i < count; ++i) {
        const vector3<double> rel = star_object_position(int(i)) - d.observer_camera.position;
        const double r2 = rel.norm2();
        if (!(r2 > 0)) continue;
        const double brightness = star_luminosity(int(i)) * k / r2;
        if (!(brightness > 1) || !std::isfinite(brightness)) continue;
        c.list.push_back({int(i), rel / std::sqrt(r2), brightness});
    }
    c.catalogue_version = star_catalogue_version();
    c.star_count = count;
    c.k = k;
    c.observer = d.observer_camera.position;
    c.valid = true;
}

// What a frame's pass needs for every candidate, and one candidate placed on the sky.
struct sky_pass {
    const kvl_draw_struct& d;
    double size_unit, sky_gl, mid_z;
    side_planes planes;
    vector3<double> velocity, eye_back;
    bool aberrated;

    explicit sky_pass(const kvl_draw_struct& draw)
        : d(draw), size_unit(SPRITE_ANGLE / sky_magnification(draw.sky_radius)),
          sky_gl(draw.world_to_gl * draw.sky_radius), mid_z(global_settings.configuration.mid_z),
          planes(eye_side_planes(draw.render_camera.near_frustum)),
          eye_back(draw.camera.view_dir * double(draw.sky_eye_offset)),
          aberrated(aberration_velocity(draw, velocity)) {}

    // Writes the candidate's record and answers whether it is listed.
    bool place(const sky_candidate& c) const {
        const double p = star_point_size(c.brightness);
        const double sky_size = p * size_unit;
        const vector3<double>& u = c.direction;
        const vector3<double> e = d.world_to_eye * (u * double(d.sky_radius) - eye_back);
        const double radius = sky_gl * sky_size;
        if (-e.z + radius < mid_z || outside_by_more_than(planes, e, radius)) return false;
        const star_sky_point point{narrowed(aberrated ? apply_aberration(u, velocity) : u), float(p),
                                   float(c.brightness), float(sky_size)};
        set_star_sky_point(c.star, point);
        if (d.per_object_axes) {
            vector3<float> a, b;
            facing_axes(d, u, a, b);
            set_star_billboard(c.star, a, b);
        }
        return true;
    }
};

sky_candidates candidates;

}  // namespace

void build_draw_list_planetarium(const kvl_draw_struct& d) {
    // Held over the pass, as for the space view's list: the list and the stars' sky points change
    // together, never while another thread reads them.
    const std::lock_guard lock(scene_lock());
    planetarium_visible_stars.clear();
    if (!(d.sky_radius > 0)) return;
    const size_t count = all_star_object_list().size();
    const double k = brightness_unit(d);
    if (!candidates_current(candidates, d, count, k)) find_candidates(candidates, d, count, k);
    const sky_pass pass(d);
    for (const sky_candidate& c : candidates.list)
        if (pass.place(c)) planetarium_visible_stars.push_back(c.star);
}
