/*
 * Builds a view's depth-sorted draw lists of scene objects. build_draw_list_space holds the scene
 * lock throughout, resets the label modes and the z-list, and sets this pass's star scales. It
 * then prepares the visible stars in parallel slices and merges them in list order, before
 * preparing every other object on this thread. For each object, prepare_scene_object settles
 * candidacy, size and fade, and whether it is drawn as a point. It also rejects objects short of
 * the near limit or outside every view's side planes, and assigns the near, far or both pass and a
 * label mode.
 */
#include "display/draw_list_space.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "bodies/small_object_drawing.h"
#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/star_records.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/s_stars.h"
#include "deepsky/star_indexes.h"
#include "deepsky/star_point_size.h"
#include "deepsky/star_services.h"
#include "display/label_preparation.h"
#include "display/parallel_slices.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "scene/draw_fades.h"
#include "scene/facing_axes.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_accessors.h"
#include "scene/star_sprite_scale.h"
#include "scene/z_list.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/spacecraft.h"

// Set on each build_draw_list_space from the first size factor and the S-star reference
// brightness; s_star_size squares it.
float s_star_scale = 0;

namespace {

// Scale factors for lengths given in km and AU.
constexpr double km = KM_IN_PC_EXACT;
constexpr double au = AU_IN_PC_EXACT;
// The square of 1.27 pixels: below it an object is a point marker.
constexpr double min_v = 1.6129;
constexpr double black_hole_length = 6 * 0.08 * au;
// Mode STAR_MARK: marks of the exoplanet hosts.
constexpr int star_mark_exoplanets = 2;

// What the candidacy test gives besides the sizes.
struct candidacy {
    bool ok = false;
    double size = 0, far_size = 0;
    float fade = 1;  // the galaxy fade (kind 13), the text's fade (kinds 20 and 21)
};

bool on(int id) {
    return is_switch_on(id);
}

// 0 for an index with no record, which then counts as a minor planet.
int small_body_type(int body) {
    return small_objects.contains(body) ? small_objects[body].type : 0;
}

// 0 out of range, which hides the planet in planet_candidacy for any positive view scale.
double planet_semi_major_axis_au(int planet) {
    return planet >= 0 && planet < PLANET_COUNT ? mean_element_rows[planet].a : 0.0;
}

// The outer ring radius as a ratio of the planet's; 1 without rings.
double planet_ring_factor(int planet) {
    if (planet < 0 || planet >= PLANET_COUNT || planet_rows[planet].ring < 0) return 1.0;
    return double(ring_rows[planet_rows[planet].ring].outer_radius);
}

// False unless the craft exists, its trajectory is loaded and begins no later than jd.
bool spacecraft_started(int craft, double jd) {
    return spacecraft_list.contains(craft) && spacecraft_list[craft].trajectory.loaded &&
           spacecraft_list[craft].trajectory.first_time <= jd;
}

// The star's point size; its size is that times 9e-4 times its distance.
double star_point(int star, double dist2) {
    return star_point_size(star_sprite_scale * star_luminosity(star) / dist2);
}

double star_size(int star, double dist2) {
    return star_point(star, dist2) * 9e-4 * std::sqrt(dist2);
}

// Most stars handed in are below 1.27 pixels. Their v depends on the point size alone (the size
// grows with the distance), so such a star is settled here without the rest of the preparation.
bool faint_star(kvl_object& e, double dist2, double px) {
    const double p = star_point(e.index, dist2);
    const double q = 2 * 1.1 * 9e-4 * p / px;
    const double v = q * q;
    if (v >= min_v) return false;
    // A host marked under STAR_MARK with v of at least 0.1 takes the full preparation instead.
    if (v >= 0.1 && get_mode(STAR_MARK) == star_mark_exoplanets && star_is_exoplanet_host(e.index))
        return false;
    e.size = e.far_size = p * 9e-4 * std::sqrt(dist2);
    e.fade = 1;
    return true;
}

double s_star_size(double dist2) {
    const double e = double(s_star_scale) * s_star_scale / dist2;
    return star_point_size(e) * 1e-7 * std::sqrt(dist2);
}

candidacy sized(double size, double far_size) {
    return {true, size, far_size, 1};
}

candidacy small_body_candidacy(const kvl_object& e, double o) {
    // Small bodies drop out once the origin distance exceeds 0.5.
    if (o > 0.5) return {};
    const int type = small_body_type(e.index);
    // Types below 11 follow the minor-planet switch, type 13 the ISO switch, and 11, 12 and 14
    // upwards the TNO switch.
    const int id = type < 11 ? SWITCH_MINOR_PLANET_DISP : type == 13 ? SWITCH_ISO_DISP : SWITCH_TNO_DISP;
    if (!on(id)) return {};
    const double a = get_small_object_radii(e.index).x;
    // The drawn size is 1.5 times the radius; a zero, negative or non-finite radius falls back to
    // 0.01 km.
    if (a > 0 && std::isfinite(a)) return sized(1.5 * a * km, a * km);
    return sized(0.01 * km, 0.01 * km);
}

candidacy planet_candidacy(const kvl_object& e, double s) {
    // Planet 8 also needs the TNO switch.
    if (!on(SWITCH_PLANET_DISP) || (e.index == 8 && !on(SWITCH_TNO_DISP))) return {};
    const double a = planet_semi_major_axis_au(e.index);
    // Hidden once the view scale exceeds 500 times the semi-major axis; a NaN scale fails too.
    if (!(s <= 500 * a * au)) return {};
    const double r = planet_radius_km(e.index) * km;
    const double rings = planet_ring_factor(e.index);
    // The size covers the rings, the far size only the body.
    return sized(r * (rings > 0 ? rings : 1), r);
}

double galaxy_fade(double o) {
    // Rises from 0 at origin distance 10000 to 1 at 30000, giving 0.5 at 20000. Below 10000 it is
    // negative, and the caller's 0.01 test hides the galaxy.
    return o < 30000 ? 1 - (30000 - o) / 20000 : 1;
}

double deep_sky_size(double (*size)(int), int index) {
    const double v = size(index);
    // Non-finite or non-positive sizes become 0.
    return std::isfinite(v) && v > 0 ? v : 0;
}

candidacy text_candidacy(const label_sizing& text) {
    return {text.shown, text.size, text.size, text.fade};
}

bool attached_object_drawn(const kvl_draw_struct& d, int subtitle);

candidacy candidate(int index, const kvl_object& e, const kvl_draw_struct& d, double dist2) {
    const double s = d.view_scale, o = d.origin_distance;
    switch (e.kind) {
    case OBJECT_SUN: {
        // The Sun needs a view scale under 500000; its size includes the glare, its far size is
        // the bare radius.
        if (!on(SWITCH_SUN_DISP) || !(s < 500000)) return {};
        const double r = object_radius(e);
        return sized(r * global_settings.sun.glare_size, r);
    }
    case OBJECT_PLANET:
        return planet_candidacy(e, s);
    case OBJECT_SATELLITE: {
        if (!on(SWITCH_SATELLITE_DISP) || o > 0.004) return {};
        const double r = satellite_radii_km(e.index).x * km;
        return sized(r, r);
    }
    case OBJECT_SMALL_BODY:
        return small_body_candidacy(e, o);
    case OBJECT_OORT_CLOUD:
        // Shown only while 600000 AU over the view scale is at least 0.01 and the origin distance
        // is at least 0.005.
        if (!on(SWITCH_OORT_CLOUD_DISP) || !(3 * 200000 * au / s >= 0.01) || o < 0.005) return {};
        return sized(20000 * au, 20000 * au);
    case OBJECT_STAR: {
        // No switch test: build_draw_list_space hands stars in only while the star switch is on.
        const double size = star_size(e.index, dist2);
        return sized(size, size);
    }
    case OBJECT_S_STAR: {
        if (!on(SWITCH_STAR_DISP)) return {};
        const double size = s_star_size(dist2);
        return sized(size, size);
    }
    case OBJECT_GALACTIC_CENTER:
        if (!on(SWITCH_SGR_A_ST_DISP)) return {};
        return sized(100 * black_hole_length, black_hole_length);
    case OBJECT_GLOBULAR_CLUSTER: {
        // Shown when it is the target, from view scale 1000 upwards, or from origin distance 15000
        // upwards.
        if (!on(SWITCH_GLOB_CLSTR_DISP) || !(index == d.target_index || s >= 1000 || o >= 15000)) return {};
        const double r = deep_sky_size(globular_cluster_radius, e.index);
        return sized(5 * r, r);
    }
    case OBJECT_MASER_SOURCE: {
        if (!on(SWITCH_KESO_OBJECT_DISP) || !(s >= 10) || fade_out(s / 500000) < 0.01) return {};
        // Its size is one hundredth of its distance from the observer camera.
        const float size = float(0.01 * (object_position_under_lock(e) - d.observer_camera.position).norm());
        return sized(size, size);
    }
    case OBJECT_OUR_GALAXY:
        return on(SWITCH_OUR_GALAXY_DISP) ? sized(17600, 8000) : candidacy{};
    case OBJECT_NEARBY_GALAXY: {
        const double f = galaxy_fade(o);
        if (!on(SWITCH_NEARBY_GALAXY_DISP) || !(s <= 2e11) || f < 0.01) return {};
        const double size = 0.3 * deep_sky_size(nearby_galaxy_size, e.index);
        return {true, size, size, float(f)};
    }
    case OBJECT_SPACECRAFT: {
        if (!on(SWITCH_SPACECRAFT_DISP)) return {};
        if (!spacecraft_started(e.index, d.julian_date)) return {};
        const double r = object_radius(e);
        return sized(3 * r, r);
    }
    case OBJECT_LABEL:
        return text_candidacy(prepare_label_object(d, e.index));
    case OBJECT_SUBTITLE:
        if (!attached_object_drawn(d, e.index)) return {};
        return text_candidacy(prepare_subtitle_object(d, e.index));
    default:
        return {};
    }
}

// A caption attached to a body goes with the body: where the body is not drawn (the Moon seen from
// outside the solar system), its caption would float alone at the view's centre.
bool attached_object_drawn(const kvl_draw_struct& d, int subtitle) {
    const int index = subtitle_attached_object(subtitle);
    // A caption with a negative owner index, or an owner outside the table, is not drawn.
    if (index < 0 || size_t(index) >= scene_objects.size()) return false;
    const kvl_object& owner = scene_objects[size_t(index)].object;
    // Text attached to text has only its own rules: a chain of them could loop.
    if (owner.kind == OBJECT_LABEL || owner.kind == OBJECT_SUBTITLE) return true;
    const double dist2 = (object_position_under_lock(owner) - d.eye_position).norm2();
    // The owner's candidacy decides, sized by its own distance; its pixel, depth and plane tests
    // are not repeated.
    return candidate(index, owner, d, dist2).ok;
}

double point_fade_base(double t, bool target, double px, double lower) {
    // t is a distance over the view scale. The result is -1 (hide) below `lower`, or above 4
    // unless targeted. Otherwise it is h = min(1, 0.0015 / px), held up to t 1 and then falling
    // linearly to 0 at t 4. With px 0.001 and t 2.5 it gives 0.5.
    if ((!target && t > 4) || t < lower) return -1;
    const double h = std::min(1.0, 1.5 / (px / 0.001));
    if (target || t <= 1) return h;
    return h * (1 - (t - 1) / 3);
}

double small_body_point_fade(double t, bool target, double px) {
    double f = point_fade_base(t, target, px, 0.001);
    if (f < 0) return 0;
    // Below t 0.04 a cubic ramp runs from 0 at 0.001 to 1 at 0.04; a fade under 0.05 becomes 0.
    if (t < 0.04) f *= std::pow((t - 0.001) / 0.039, 3);
    return f < 0.05 ? 0 : f;
}

double s_star_point_fade(double t, bool target, double px) {
    double f = point_fade_base(t, target, px, 0.01);
    if (f < 0) return 0;
    // The ramp here is linear, from 0 at 0.01 to 1 at 0.04.
    if (t < 0.04) f *= (t - 0.01) / 0.03;
    return f < 0.05 ? 0 : f;
}

double black_hole_point_fade(double g) {
    // 1 up to g 1, 0 beyond 4, linear between: g 2.5 gives 0.5.
    if (g <= 1) return 1;
    if (g > 4) return 0;
    const double f = 1 - (g - 1) / 3;
    return f < 0.05 ? 0 : f;
}

vector3<double> reference_point(const kvl_object& e) {
    // The point the angular separation is measured from: the galactic centre for the Sun and S
    // stars, a satellite's planet, otherwise the origin (also for a satellite without a record).
    if (e.kind == OBJECT_SUN || e.kind == OBJECT_S_STAR) return galactic_center_position();
    if (e.kind != OBJECT_SATELLITE) return {};
    const satellite_orbit* satellite = satellite_record(e.index);
    return satellite ? planet_position_by_index(satellite->planet_index) : vector3<double>{};
}

// Step 3 and 4 of the preparation: the fade of an object below 1.27 pixels, < 0.1 hides it.
double small_object_fade(int index, const kvl_object& e, const kvl_draw_struct& d, const vector3<double>& p,
                         double f, float galaxy) {
    const vector3<double> r = reference_point(e);
    const double across = (r - d.eye_position).norm();
    // x is twice the separation from the reference point over the eye's distance to it; an eye at
    // that point gives a huge x.
    const double x = across > 0 ? 2 * (p - r).norm() / across : 1e300;
    f = angle_fade(x);
    const bool target = index == d.target_index;
    const double px = d.pixel_size;
    switch (e.kind) {
    case OBJECT_NEARBY_GALAXY:
        return f * galaxy;
    case OBJECT_SMALL_BODY:
        // Small bodies use their own fade by distance from the origin, without the angle fade.
        return small_body_point_fade(p.norm() / d.view_scale, target, px);
    case OBJECT_S_STAR:
        return f * s_star_point_fade((p - galactic_center_position()).norm() / d.view_scale, target, px);
    case OBJECT_GALACTIC_CENTER:
        // Uses the eye's distance from the galactic centre, not divided by the view scale.
        return f * black_hole_point_fade((d.eye_position - galactic_center_position()).norm());
    default:
        return f;
    }
}

bool inside_side_planes(const kvl_draw_struct* draw, int views, const vector3<double>& p, double r) {
    for (int v = 0; v < views; ++v) {
        const auto [normals, offsets] = current_planes(draw[v]);
        bool in = true;
        // Kept when within r of all four side planes of any one view; a plane value above r lies
        // outside.
        for (int i = 0; i < 4 && in; ++i) in = dot(normals[i], p) + offsets[i] <= r;
        if (in) return true;
    }
    return false;
}

}  // namespace

double star_size_scale(double view_scale) {
    // 1 up to view scale 500, and for NaN. Beyond that it is 1 + (4 log10(s / 500))^2, so 5000
    // gives 17.
    if (!(view_scale > 500)) return 1;
    const double l = 4 * std::log10(view_scale / 500);
    return 1 + l * l;
}

int prepare_scene_object(int index, kvl_object& e, const kvl_draw_struct* draw, int views, double near_limit,
                         double split, double far_limit, int& label_mode) {
    const kvl_draw_struct& d = *draw;
    label_mode = LABEL_NONE;
    if (e.kind < OBJECT_SUN || e.kind > OBJECT_SUBTITLE) return PASS_HIDDEN;
    const vector3<double> p = object_position_under_lock(e);
    // offset feeds the facing axes and may be shortened by the pull-in below.
    e.offset = p - d.eye_position;
    const double dist2 = e.offset.norm2();
    const double px = d.pixel_size;
    // An object at the eye, or a view without a pixel size, has no apparent size: hidden, so that
    // no division by zero reaches a depth or a fade.
    if (!(dist2 > 0) || !std::isfinite(dist2) || !(px > 0)) return PASS_HIDDEN;
    // Most stars end here, without a candidacy or depth.
    if (e.kind == OBJECT_STAR && faint_star(e, dist2, px)) return PASS_HIDDEN;
    const candidacy c = candidate(index, e, d, dist2);
    if (!c.ok) return PASS_HIDDEN;
    e.size = c.size;
    e.far_size = c.far_size;
    const double r = 1.1 * e.size;
    // v is the squared ratio of the apparent diameter 2r / distance to the pixel size.
    double v = (2 * r) * (2 * r) / (dist2 * (px * px));
    double f = 1;
    // A faint star survives only as a marked exoplanet host with v at least 0.1. Its fade is v /
    // min_v and v is raised to min_v, so it skips the point branch below; v 0.8 gives a fade of
    // about 0.5.
    if (e.kind == OBJECT_STAR && v < min_v) {
        e.fade = 1;
        const bool marked =
            get_mode(STAR_MARK) == star_mark_exoplanets && star_is_exoplanet_host(e.index) && v >= 0.1;
        if (!marked) return PASS_HIDDEN;
        f = v / min_v;
        v = min_v;
    } else if (e.kind == OBJECT_S_STAR && v < min_v) {
        e.fade = 1;
        return PASS_HIDDEN;
    }
    if (v < min_v) {
        if (e.kind == OBJECT_OORT_CLOUD || e.kind == OBJECT_STAR) {
            e.fade = float(f);
            return PASS_HIDDEN;
        }
        if (e.kind == OBJECT_SUN) {
            // The Sun is never a point marker, however small.
            e.as_point = 0;
        } else {
            e.fade = float(f);
            e.as_point = 1;
            // A spacecraft below 1.27 pixels is shown only while selected.
            if (e.kind == OBJECT_SPACECRAFT && !is_selected(scene_objects[size_t(index)].key))
                return PASS_HIDDEN;
            f = small_object_fade(index, e, d, p, f, c.fade);
            if (!(f >= 0.1)) {
                // A NaN fade is stored as 0.
                e.fade = float(std::isfinite(f) ? f : 0);
                return PASS_HIDDEN;
            }
        }
    } else {
        e.as_point = 0;
    }
    // Text keeps its own fade; everything else takes f.
    e.fade = (e.kind == OBJECT_LABEL || e.kind == OBJECT_SUBTITLE) ? c.fade : float(f);

    const double w2g = d.world_to_gl;
    double b = r * w2g;
    const vector3<double> row{d.world_to_eye(2, 0), d.world_to_eye(2, 1), d.world_to_eye(2, 2)};
    // Depth along the view axis in GL units, from the third row of the world-to-eye matrix; b is
    // the radius in the same units.
    double depth = -(dot(row, p) + d.eye_translation.z);
    double back = depth + b;
    // Hidden when even its back edge falls short of the near limit; the galactic centre also
    // whenever it lies behind the eye.
    if (near_limit > back || (e.kind == OBJECT_GALACTIC_CENTER && depth < 0)) return PASS_HIDDEN;
    // The galactic centre itself must lie inside the planes; other objects may overlap them by r.
    if (!inside_side_planes(draw, views, p, e.kind == OBJECT_GALACTIC_CENTER ? 0 : r)) return PASS_HIDDEN;

    const double limit = 0.9 * far_limit;
    double g = std::sqrt(dist2) * w2g;
    e.pull_in = 1;
    // Beyond 90% of the far limit, offset, depth and radius shrink by the same k. This keeps the
    // apparent size and brings the object inside the far plane: g 100 against a limit of 90 gives
    // k 0.9.
    if (g > limit) {
        const double k = limit / g;
        e.offset *= k;
        depth *= k;
        b *= k;
        back = depth + b;
        e.pull_in = k;
        g = limit;
    }
    int pass = PASS_HIDDEN;
    // With the front edge before the split, the pass is near, or both when the back edge crosses
    // the split; otherwise far when the back lies beyond it.
    if (split > depth - b)
        pass = split < back ? PASS_BOTH : PASS_NEAR;
    else if (back > split)
        pass = PASS_FAR;
    // The depth is recorded even when no pass takes the object.
    e.depth = float(depth);
    if (pass == PASS_HIDDEN) return pass;

    // A star's label test uses v * 0.1, so it needs v of at least 5.
    const double shown = e.kind == OBJECT_STAR ? v * 0.1 : e.fade;
    if (!e.flag || shown < 0.5)
        label_mode = LABEL_NONE;
    else if (e.kind == OBJECT_LABEL || e.kind == OBJECT_SUBTITLE || w2g * e.far_size * 2 / g / px > 5)
        label_mode = LABEL_LARGE;
    else
        label_mode = LABEL_SMALL;
    return pass;
}

const std::vector<int>& collect_visible_stars(const kvl_draw_struct& d) {
    // Static buffers: the returned list stays valid only until the next call, and calls must not
    // overlap.
    static std::vector<int> visible;
    static const std::vector<int> none;
    const auto [normals, offsets] = current_planes(d);
    visible.clear();
    // Past view scale 700 the whole star octree is tested at once: either no star or every star.
    if (d.view_scale > 700) {
        if (star_octree_outside(normals, offsets)) return none;
        return all_star_object_list();
    }
    // Reserved once for the full star count, so later collections need not regrow it.
    if (visible.capacity() == 0) visible.reserve(all_star_object_list().size());
    // From 0.02 upwards the octree is walked; below it the stars are gathered per cube face.
    if (d.view_scale >= 0.02) {
        collect_octree_stars(normals, offsets, visible);
    } else {
        for (int face = 0; face < 6; ++face) collect_face_stars(face, normals, offsets, visible);
    }
    return visible;
}

namespace {

// The entries that are neither stars nor erased, in table order. The table is mostly stars, so the
// list is kept until the table changes instead of walking every entry each frame.
const std::vector<int>& objects_other_than_stars() {
    static std::vector<int> others;
    static uint64_t version = 0;
    static size_t count = 0;
    static bool built = false;
    // Reused while both the table version and the table size are unchanged.
    if (built && version == scene_table_version() && count == scene_objects.size()) return others;
    others.clear();
    for (size_t i = 0; i < scene_objects.size(); ++i) {
        const int kind = scene_objects[i].object.kind;
        if (kind != OBJECT_STAR && kind != OBJECT_NONE) others.push_back(int(i));
    }
    version = scene_table_version();
    count = scene_objects.size();
    built = true;
    return others;
}

struct list_builder {
    kvl_draw_struct* draw;
    int views;
    double near_limit, split, far_limit;

    int prepare(int i, int& mode) const {
        const int pass = prepare_scene_object(i, scene_objects[size_t(i)].object, draw, views, near_limit,
                                              split, far_limit, mode);
        // Stored at the object's index; build_draw_list_space sized the vector to the table.
        if (draw->label_modes) (*draw->label_modes)[size_t(i)] = mode;
        return pass;
    }

    void add(int i) {
        int mode = LABEL_NONE;
        const int pass = prepare(i, mode);
        append(i, pass, mode);
    }

    void append(int i, int pass, int mode) {
        if (pass == PASS_HIDDEN) return;
        const kvl_object& e = scene_objects[size_t(i)].object;
        // The sort key is the depth plus the object's depth bias.
        append(i, pass, mode, e.depth + e.depth_bias);
        if (draw->per_object_axes) store_axes(e);
    }

    void append(int i, int pass, int mode, float key) {
        z_list* list = draw->z_list;
        if (list) {
            // A pass with both bits set enters both lists; reset_z_list sized the lists for the
            // table's n objects.
            if (pass & PASS_NEAR) list->near_list[size_t(list->near_count++)] = {i, key};
            if (pass & PASS_FAR) list->far_list[size_t(list->far_count++)] = {i, key};
            if (mode != LABEL_NONE) list->label_list[size_t(list->label_count++)] = {i, key};
        }
    }

    void store_axes(const kvl_object& e) const {
        void (*store)(int, const vector3<float>&, const vector3<float>&) = nullptr;
        // Only stars, small bodies and nearby galaxies store facing axes.
        if (e.kind == OBJECT_STAR) store = set_star_billboard;
        if (e.kind == OBJECT_SMALL_BODY) store = set_small_body_axes;
        if (e.kind == OBJECT_NEARBY_GALAXY) store = set_galaxy_axes;
        if (!store) return;
        vector3<float> a, b;
        facing_axes(*draw, e.offset, a, b);
        store(e.index, a, b);
    }
};

// The stars are prepared in slices on several threads, each star touching only its own entry and
// label mode, then appended on this thread in their order, so the lists come out as from one pass.
// The stars' preparation takes no lock: the caller's scene lock covers the workers as well.
constexpr size_t STAR_SLICE = 8192;

// What the merge needs of a star, so that it reads no entry another thread wrote.
struct star_result {
    float key = 0;
    int8_t pass = PASS_HIDDEN;
    int8_t mode = LABEL_NONE;
};

void prepare_star_slice(const list_builder& builder, const std::vector<int>& stars, size_t first, size_t last,
                        std::vector<star_result>& out) {
    const int n = int(scene_objects.size());
    for (size_t k = first; k < last; ++k) {
        const int i = stars[k];
        // Indices out of the table or no longer stars are skipped and stay hidden.
        if (i < 0 || i >= n || scene_objects[size_t(i)].object.kind != OBJECT_STAR) continue;
        int mode = LABEL_NONE;
        const int pass = builder.prepare(i, mode);
        if (pass == PASS_HIDDEN) continue;
        const kvl_object& e = scene_objects[size_t(i)].object;
        // Written at the star's list position k, so the merge keeps list order.
        out[k] = {e.depth + e.depth_bias, int8_t(pass), int8_t(mode)};
        if (builder.draw->per_object_axes) builder.store_axes(e);
    }
}

void prepare_stars(const list_builder& builder, const std::vector<int>& stars,
                   std::vector<star_result>& out) {
    // Each slot starts hidden, so skipped and hidden stars add nothing in the merge.
    out.assign(stars.size(), star_result{});
    run_in_slices(stars.size(), STAR_SLICE,
                  [&](size_t first, size_t last) { prepare_star_slice(builder, stars, first, last, out); });
}

}  // namespace

void build_draw_list_space(kvl_draw_struct* draw, int views) {
    // Held over the whole pass, so that each object's position is read without a lock of its own.
    const std::lock_guard lock(scene_lock());
    const int n = int(scene_objects.size());
    // Every mode starts at none: a star out of this view's star list keeps no mode of an earlier one.
    if (draw->label_modes) draw->label_modes->assign(size_t(n), LABEL_NONE);
    if (draw->z_list) reset_z_list(*draw->z_list, n);
    const double u = star_size_scale(draw->view_scale);
    const double divisor = star_brightness_divisor();
    // The sprite scale grows with star_size_scale past view scale 500 and with the first size
    // factor.
    star_sprite_scale = float(u * global_settings.star.brightness * 35000 * draw->size_factors[0] / divisor);
    s_star_scale = float(draw->size_factors[0] * s_star_brightness_reference() / divisor);

    const frustum& near = draw->render_camera.near_frustum;
    // The near frustum's front is the near limit and its back the near/far split; the far
    // frustum's back is the far limit.
    list_builder builder{draw, views, near.near, near.far, draw->render_camera.far_frustum.far};
    // Stars are prepared only with their switch on and at an origin distance of at most 150000.
    if (is_switch_on(SWITCH_STAR_DISP) && draw->origin_distance <= 150000) {
        // Kept between calls to reuse its storage.
        static std::vector<star_result> results;
        const std::vector<int>& stars = collect_visible_stars(*draw);
        prepare_stars(builder, stars, results);
        for (size_t k = 0; k < stars.size(); ++k)
            if (results[k].pass != PASS_HIDDEN)
                builder.append(stars[k], results[k].pass, results[k].mode, results[k].key);
    }
    // Other objects follow the stars, so their entries come after the stars' in each list until
    // the sort.
    for (int i : objects_other_than_stars()) builder.add(i);
    if (draw->z_list) sort_z_list(*draw->z_list);
}
