/*
 * Reads the illustration file into `illustration_map` and draws the stored outlines.
 * `load_constellation_illustrations` clears the map and calls `read_constellation_illustrations`
 * once per record until the file ends or a record fails. Each record goes through `record_reader`
 * and the per-shape readers into flat 2-D polylines, and `to_directions` turns them into unit
 * scene directions once, at load. Drawing looks the polylines up by key under `scene_lock()`, and
 * the same lock guards the clearing and refilling done at load.
 */
#include "guides/constellation_illustrations.h"

#include <GL/glew.h>

#include <bit>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>

#include "core/constants.h"
#include "core/matrix3.h"
#include "core/nurbs2.h"
#include "formats/color_table.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_groups.h"
#include "formats/little_endian.h"
#include "formats/locks.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "guides/sky_lines.h"
#include "script/switches.h"

// Filled only by the loading code below; read by the drawing functions under the scene lock.
std::unordered_map<std::string, illustration_polylines> illustration_map;

namespace {

// Just outside the unit sphere, so planetarium outlines sit beyond the sky features drawn nearer
// to it.
constexpr float PLANETARIUM_ILLUST_RADIUS = 1.0015f;
// 25 points over 24 steps of 15 degrees: the last point (theta = 2 pi) repeats the first, closing
// the loop.
constexpr int CIRCLE_POINTS = 25;

using flat_polyline = std::vector<vector2<float>>;

// Every read checked; the first failure (short read or broken limit) sticks.
struct record_reader {
    // Not owned: the caller opens and closes it.
    FILE* file;
    // Once false, every later read returns at once without touching the file, so loops guarded by
    // `ok` stop.
    bool ok = true;

    std::optional<int32_t> i32() {
        unsigned char b[4];
        if (!ok || std::fread(b, 1, 4, file) != 4) return fail<int32_t>();
        return int32_t(get_u32(b));
    }
    float f32() {
        unsigned char b[4];
        // A failed float reads as 0; callers must check `ok` before using it.
        if (!ok || std::fread(b, 1, 4, file) != 4) return fail<float>().value_or(0);
        return std::bit_cast<float>(get_u32(b));
    }
    vector2<float> point() {
        const float x = f32();
        // The two reads are split into statements so x is read before y; inside one braced list
        // the order would also hold, but this keeps it explicit.
        return {x, f32()};
    }
    // A count in 0..limit, else the reading ends.
    int count(int limit) {
        const std::optional<int32_t> n = i32();
        // A missing, negative or too-large count returns 0, so the caller's loop runs no times and
        // `ok` ends the record.
        if (!n || *n < 0 || *n > limit) return fail<int>().value_or(0);
        return *n;
    }
    template <typename T>
    std::optional<T> fail() {
        ok = false;
        return std::nullopt;
    }
};

constexpr int NO_LIMIT = 0x7fffffff;

void read_polylines(record_reader& in, std::vector<flat_polyline>& out) {
    // The shape count has no limit of its own; a short read still stops the loop through `ok`.
    const int shapes = in.count(NO_LIMIT);
    for (int s = 0; s < shapes && in.ok; ++s) {
        const int n = in.count(ILLUST_MAX_POINTS);
        flat_polyline line;
        for (int i = 0; i < n && in.ok; ++i) line.push_back(in.point());
        // A polyline cut short by a failed read is dropped, not kept partial.
        if (in.ok) out.push_back(std::move(line));
    }
}

// At most 5 (q - 1) + 1 steps: a step below the float spacing of t would never reach the end.
flat_polyline sample_nurbs(const NURBS2<float>& curve) {
    flat_polyline line;
    if (!curve.valid()) return line;
    // o, k and q are the order, the knot count and the control-point count; the parameter range
    // runs from knot o-1 to knot k-o.
    const int o = curve.order, k = int(curve.knots.size()), q = int(curve.points.size());
    const float t0 = curve.knots[size_t(o - 1)], t1 = curve.knots[size_t(k - o)];
    // Example: with q = 4 control points, h is a fifteenth of the range, and the loop takes at
    // most 16 samples.
    const float h = (t1 - t0) / float(ILLUST_NURBS_STEPS * (q - 1));
    const int steps = ILLUST_NURBS_STEPS * (q - 1) + 1;
    float t = t0;
    // The `t < t1` test stops early if float rounding pushes t past the end; the step cap stops
    // the loop when h is too small to move t.
    for (int i = 0; i < steps && t < t1; ++i, t += h) line.push_back(curve.eval(t));
    // The closing sample sits just inside t1 (by 1e-5 of its size), staying within the parameter
    // range; max keeps it no earlier than t0.
    line.push_back(curve.eval(std::max(t0, t1 - std::fabs(t1) * 0.00001f)));
    return line;
}

void read_nurbs(record_reader& in, std::vector<flat_polyline>& out) {
    const int shapes = in.count(NO_LIMIT);
    for (int s = 0; s < shapes && in.ok; ++s) {
        NURBS2<float> curve;
        // The order field is at least 0, so the order is at least 1; NO_LIMIT - 1 keeps the +1
        // from overflowing.
        curve.order = in.count(NO_LIMIT - 1) + 1;
        const int k = in.count(ILLUST_MAX_KNOTS);
        // A curve needs at least as many knots as its order, or the knot indices in `sample_nurbs`
        // would fall outside the vector.
        if (in.ok && k < curve.order) in.fail<int>();
        for (int i = 0; i < k && in.ok; ++i) curve.knots.push_back(in.f32());
        const int q = in.count(ILLUST_MAX_KNOTS);
        for (int i = 0; i < q && in.ok; ++i) {
            const vector2<float> p = in.point();
            // Control points are read as 2-D and given weight 1.
            curve.points.push_back({p.x, p.y, 1});
        }
        // A curve whose counts do not agree is read past and left out.
        if (in.ok) out.push_back(sample_nurbs(curve));
    }
}

flat_polyline closed_curve(vector2<float> centre, vector2<float> u, vector2<float> v) {
    flat_polyline line;
    for (int j = 0; j < CIRCLE_POINTS; ++j) {
        const double theta = j * 2 * std::numbers::pi / 24;
        const float c = float(std::cos(theta)), s = float(std::sin(theta));
        line.push_back(centre + u * c + v * s);
    }
    return line;
}

void read_circles(record_reader& in, std::vector<flat_polyline>& out) {
    const int shapes = in.count(NO_LIMIT);
    for (int s = 0; s < shapes && in.ok; ++s) {
        const vector2<float> c = in.point();
        const float r = in.f32();
        // A circle is the ellipse whose two half-axes are r along x and r along y.
        if (in.ok) out.push_back(closed_curve(c, {r, 0}, {0, r}));
    }
}

void read_ellipses(record_reader& in, std::vector<flat_polyline>& out) {
    const int shapes = in.count(NO_LIMIT);
    for (int s = 0; s < shapes && in.ok; ++s) {
        const vector2<float> c = in.point(), axis = in.point();
        const float ratio = in.f32();
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
        // A zero or NaN axis length would divide by zero below, so it ends the reading like any
        // other broken limit.
        if (in.ok && !(length > 0)) in.fail<int>();
        if (!in.ok) return;
        // u is the unit major axis and `normal` is u turned 90 degrees; the minor half-axis is
        // `ratio` times the major one.
        const vector2<float> u = axis * (1 / length), normal{-u.y, u.x};
        out.push_back(closed_curve(c, u * length, normal * (ratio * length)));
    }
}

// False when the reading ends inside the elements; type 0 or the end of the file ends the record.
bool read_elements(record_reader& in, std::vector<flat_polyline>& out) {
    for (;;) {
        unsigned char b[4];
        // The type tag is read here, not through the reader, so that a clean end of file between
        // elements ends the record without failing.
        const size_t n = std::fread(b, 1, 4, in.file);
        if (n == 0) return true;
        if (n != 4) return false;
        switch (int32_t(get_u32(b))) {
        case 0:
            return true;
        case 1:
            read_polylines(in, out);
            break;
        case 2:
            read_nurbs(in, out);
            break;
        case 3:
            read_circles(in, out);
            break;
        case 4:
            read_ellipses(in, out);
            break;
        default:
            // Unknown tags are skipped and reading continues with the next tag.
            break;  // carries no data
        }
        if (!in.ok) return false;
    }
}

illustration_polylines to_directions(const std::vector<flat_polyline>& flat, float d,
                                     const matrix3<double>& m) {
    // The record's rotation m applies first, then the fixed equatorial-to-ecliptic turn into the
    // scene frame.
    const matrix3<double> placement = MAT_EQ_TO_ECL * m;
    illustration_polylines out;
    for (const flat_polyline& line : flat) {
        std::vector<vector3<float>>& directions = out.emplace_back();
        for (const vector2<float>& p : line) {
            // Each flat point (x, y) is lifted onto the plane z = d and normalized, giving a
            // direction from the eye through the drawing.
            const vector3<float> v = vector3<float>{p.x, p.y, d}.normalized();
            const vector3<double> w = (placement * vector3<double>{v.x, v.y, v.z}).normalized();
            // Non-finite directions are left out of the line, so they never reach the vertex
            // calls.
            if (std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z))
                directions.push_back({float(w.x), float(w.y), float(w.z)});
        }
    }
    return out;
}

void draw_outline(const kvl_draw_struct& context, const illustration_polylines& lines,
                  const illustration_view& v) {
    if (is_space_view(context)) {
        // The space view draws whole strips at the sphere radius, with no ground test.
        for (const std::vector<vector3<float>>& line : lines) {
            glBegin(GL_LINE_STRIP);
            for (const vector3<float>& p : line) glVertex3f(p.x * v.radius, p.y * v.radius, p.z * v.radius);
            glEnd();
        }
        return;
    }
    // The planetarium view splits each strip into separate segments so that one dipping under the
    // ground can be skipped without cutting the others apart.
    glBegin(GL_LINES);
    for (const std::vector<vector3<float>>& line : lines)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const vector3<float>& a = line[i];
            const vector3<float>& b = line[i + 1];
            if (segment_under_ground(context, {a.x, a.y, a.z}, {b.x, b.y, b.z})) continue;
            glVertex3f(a.x * v.radius, a.y * v.radius, a.z * v.radius);
            glVertex3f(b.x * v.radius, b.y * v.radius, b.z * v.radius);
        }
    glEnd();
}

void draw_illustration_collection(const kvl_draw_struct& context, const std::string& collection,
                                  float width) {
    const std::lock_guard lock(scene_lock());
    const key_group* members = find_collection_members(collection).members;
    if (!members) return;
    const RGBAf color = label_color_of_key("ConstellationIllust");
    // Each member key is drawn through the public outline function, with the width passed by
    // address as its pass-through.
    for (const std::string& key : *members)
        draw_constellation_illustration_outline(context, key, color, &width);
}

}  // namespace

bool read_constellation_illustrations(FILE* file) {
    // The first byte is the name length, read as signed, so bytes from 128 up count as negative
    // and fail the 1..63 check.
    const int n = std::fgetc(file);
    if (n == EOF) return false;
    const int length = int(static_cast<signed char>(n));
    if (length <= 0 || length > ILLUST_MAX_NAME) return false;
    std::string name(size_t(length), '\0');
    // The name must be complete and pass `is_text_line`, since it becomes part of a map key.
    if (std::fread(name.data(), 1, name.size(), file) != name.size() || !is_text_line(name)) return false;
    record_reader in{file};
    const float d = in.f32();
    matrix3<double> m;
    // Nine floats fill the rotation, stored in `m.m` order.
    for (double& e : m.m) e = in.f32();
    std::vector<flat_polyline> flat;
    if (!in.ok || !read_elements(in, flat)) return false;
    // The map entry is written only after the whole record has read, so a damaged record leaves no
    // partial entry.
    illustration_map.insert_or_assign("CNST_" + name, to_directions(flat, d, m));
    return true;
}

void load_constellation_illustrations(const directory_slot& data) {
    const std::lock_guard lock(scene_lock());
    illustration_map.clear();
    const std::string path = make_path(data, "cnst_illust.dat");
    const unique_file file =
        open_or_report(path, BINARY_CATALOGUE_FILE, "no constellation illustration is drawn");
    if (!file) return;
    int records = 0;
    bool whole = true;
    // One byte is read and pushed back to tell the end of the file from another record; `records`
    // counts the records that read whole.
    for (int c; (c = std::fgetc(file.get())) != EOF; ++records) {
        std::ungetc(c, file.get());
        if (!read_constellation_illustrations(file.get())) {
            whole = false;
            break;
        }
    }
    if (!whole)
        report_file_problem(path, "illustration " + std::to_string(records + 1) +
                                      " is damaged: it and those after it are not drawn");
    else if (records == 0)
        report_file_problem(path, "holds no illustration");
}

illustration_view illustration_view_of(const kvl_draw_struct& context) {
    // The planetarium always uses full opacity; the space view takes both its radius and its fade
    // from the view scale and context.
    if (!is_space_view(context)) return {PLANETARIUM_ILLUST_RADIUS, 1};
    return {space_sphere_radius(context.view_scale), space_fade(context)};
}

void draw_constellation_illustration_outline(const kvl_draw_struct& context, const std::string& key,
                                             const RGBAf& color, const void* pass_through) {
    const std::lock_guard lock(scene_lock());
    const auto found = illustration_map.find(key);
    if (found == illustration_map.end()) return;
    const illustration_view v = illustration_view_of(context);
    // The `!(> 0)` form also skips a NaN opacity.
    if (!(v.opacity > 0)) return;
    // A null pass-through means width 1; otherwise it must point to a float.
    const float width = pass_through ? *static_cast<const float*>(pass_through) : 1.0f;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glLineWidth(sky_line_width(context, width));
    // The view's fade scales only the colour's alpha.
    glColor4f(color.r, color.g, color.b, color.a * v.opacity);
    draw_outline(context, found->second, v);
    // Line width and depth test go back to their defaults for the layers drawn after this one.
    glLineWidth(1);
    glEnable(GL_DEPTH_TEST);
}

void draw_constellation_illustrations(const kvl_draw_struct& context) {
    if (!is_switch_on(SWITCH_CONSTELLATION_ILLUST)) return;
    const char* collection =
        family_collection(context, SWITCH_CONSTELLATION_SELECT_SPACE, SWITCH_CONSTELLATION_SELECT_PLNT,
                          "ASTR_CNST_SELECT", "ASTR_CNST_ALL");
    // The width comes from the settings and reaches each outline through the pass-through pointer.
    draw_illustration_collection(context, collection, global_settings.color.constellation_line_width);
}
