/*
 * Builds the triangle mesh of an eclipse shadow and the rays of its outlines.
 * calc_body_shadow_mesh clears the module-wide point list and computes the shadow cones. It then
 * samples the target's surface four ways: rings about the penumbra axis, the sunlit cap, the limb
 * and, in the space view, bands near the terminator. mesh_builder::keep drops unshaded points and
 * projects the rest onto the plane across the axis. triangulate_shadow_points runs Delaunay on
 * those 2-D points and turns the corners into ids of the sample buffer. The list, the triangles
 * and the counter persist between calls, so callers hold eclipse_lock until they have drawn the
 * result.
 */
#include "surface/eclipse_shadows.h"

#include <algorithm>
#include <cmath>

#include "deepsky/delaunay.h"

namespace {

std::vector<shadow_point_2d> point_list;
std::vector<shadow_sample> samples;
std::vector<int32_t> triangles;
std::vector<vector2<float>> sorted_points;
int added_points = 0;

// The target ellipsoid as a sphere: its polar part stretched by 1 / (1 - f).
vector3<double> stretched(const vector3<double>& v, const vector3<double>& pole, double f) {
    return v + pole * (dot(pole, v) * f / (1 - f));
}

// Ray (A, d) against the ellipsoid (T, R, pole, f); false without a hit.
bool ray_hits(const vector3<double>& A, const vector3<double>& d, const vector3<double>& T, double R,
              const vector3<double>& pole, double f, double& t_near, double& t_far) {
    // Solves |a + t s|² = R² in the stretched space, where t is the same parameter as on the
    // original ray; t_near ≤ t_far since qa > 0, and both are negative when the target lies behind
    // A.
    const vector3<double> a = stretched(A - T, pole, f), s = stretched(d, pole, f);
    const double qa = s.norm2(), qb = 2 * dot(a, s), qc = a.norm2() - R * R;
    const double disc = qb * qb - 4 * qa * qc;
    if (!(qa > 0) || disc < 0) return false;
    const double root = std::sqrt(disc);
    t_near = (-qb - root) / (2 * qa);
    t_far = (-qb + root) / (2 * qa);
    return true;
}

// A point of the sphere (about the origin) moved onto the ellipsoid.
vector3<double> compressed(const vector3<double>& x, const vector3<double>& pole, double f) {
    // The inverse of stretched: the polar component is scaled by 1 - f, so with f = 0.1 a polar
    // length of 1 becomes 0.9.
    return x - pole * (dot(pole, x) * f);
}

struct mesh_builder {
    const shadow_cones& cones;
    const vector3<double>& O;
    double Ro;
    const vector3<double>& S;
    double Rs;
    std::vector<shadow_sample>& buffer;

    // Keeps P with its shade when some of the Sun is hidden there.
    void keep(const vector3<double>& P) {
        // shade_of_point gives the hidden part of the Sun at P; unshaded points add nothing, and
        // shades above 1 are cut to 1.
        const double s = shade_of_point(P, O, Ro, S, Rs);
        if (!(s > 0)) return;
        const vector3<double> q = P - cones.penumbra_apex;
        const double along = dot(cones.axis, q);
        // Points at or behind the penumbra apex cannot be projected, so they are dropped.
        if (!(along > 0)) return;
        // Central projection onto the plane across the axis at unit distance from the apex: the e1
        // and e2 components divided by the distance along the axis.
        const int id = add_shadow_point(float(dot(cones.e1, q) / along), float(dot(cones.e2, q) / along));
        // The buffer only grows and is written by id, so entries from an earlier, larger mesh stay
        // in place beyond the current ids.
        if (buffer.size() <= size_t(id)) buffer.resize(size_t(id) + 1);
        buffer[size_t(id)].point = P;
        buffer[size_t(id)].shade = float(std::min(1.0, s));
    }
};

bool faces(const vector3<double>& P, const vector3<double>& T, const vector3<double>& eye) {
    // P - T stands for the outward direction; the test is true on the half of the target facing
    // the eye.
    return dot(P - T, eye - P) >= 0;
}

void sample_cone_rings(mesh_builder& m, const vector3<double>& T, double R, const vector3<double>& pole,
                       double f, const vector3<double>& eye, int rings, int per_ring) {
    const shadow_cones& c = m.cones;
    const double spread = c.penumbra_sin / c.penumbra_cos;
    for (int i = 0; i < rings; ++i) {
        const double k = rings > 1 ? double(i) / (rings - 1) : 0;
        // Ring radii grow with the square of the ring's position, so samples crowd near the axis:
        // with 30 rings, ring 15 sits at (15/29)² ≈ 0.27 of the penumbra's spread. Ring 0 is the
        // single ray along the axis.
        const double r = k * k * spread;
        const int count = i == 0 ? 1 : per_ring;
        for (int j = 0; j < count; ++j) {
            const double t = 2 * M_PI * j / per_ring + 0.00001;
            const vector3<double> d = c.axis + (c.e1 * std::cos(t) + c.e2 * std::sin(t)) * r;
            double t_near = 0, t_far = 0;
            // Each ray leaves the penumbra apex, and its nearer hit is kept when it faces the eye.
            if (!ray_hits(c.penumbra_apex, d, T, R, pole, f, t_near, t_far)) continue;
            const vector3<double> P = c.penumbra_apex + d * t_near;
            if (faces(P, T, eye)) m.keep(P);
        }
    }
}

void sample_lit_cap(mesh_builder& m, const vector3<double>& T, double R, const vector3<double>& pole,
                    double f, const vector3<double>& eye, bool planetarium) {
    const vector3<double> n = (m.S - T).normalized();
    // a2 is the angle from the Sun direction to the edge of the part of the sphere that sees the
    // Sun's centre, and c = R sin a2 is the radius of that cap's base.
    const double a2 = std::acos(std::clamp(R / (T - m.S).norm(), -1.0, 1.0)), c = R * std::sin(a2);
    const vector3<double> p = get_a_normal_unit_vector(n), q = cross(n, p);
    // A 50 by 50 grid over the square of side 2c, keeping only the cells within the base disc.
    for (int i = 0; i < 50; ++i) {
        const double gi = (i / 49.0 * 2 - 1) * c;
        for (int j = 0; j < 50; ++j) {
            const double gj = (j / 49.0 * 2 - 1) * c;
            if (gi * gi + gj * gj > c * c) continue;
            // In the space view each grid point is lifted onto the sphere; in the planetarium view
            // all stay on the base plane at R cos a2 and skip the facing test.
            const double lift =
                planetarium ? R * std::cos(a2) : std::sqrt(std::max(0.0, R * R - gi * gi - gj * gj));
            const vector3<double> P = T + compressed(p * gj + q * gi + n * lift, pole, f);
            if (!planetarium && !faces(P, T, eye)) continue;
            m.keep(P);
        }
    }
}

void sample_limb(mesh_builder& m, const vector3<double>& T, double R, const vector3<double>& pole, double f,
                 const vector3<double>& eye, bool planetarium) {
    const vector3<double> e = (eye - T).normalized();
    // a = acos(R / distance) is the angle from the eye direction to the tangent circle, so the 400
    // points lie on the limb as seen from the eye.
    const double a = std::acos(std::clamp(R / (T - eye).norm(), -1.0, 1.0));
    const vector3<double> p = get_a_normal_unit_vector(e), q = cross(e, p);
    for (int j = 0; j < 400; ++j) {
        const double t = 2 * M_PI * j / 400;
        const vector3<double> x = ((p * std::cos(t) + q * std::sin(t)) * std::sin(a) + e * std::cos(a)) * R;
        const double c = dot(x.normalized(), (m.S - (T + x)).normalized());
        // c is the cosine of the Sun's angle from the local vertical: the space view keeps limb
        // points with the Sun above the horizon, the planetarium view keeps them down to a cosine
        // of -0.3.
        if (c < (planetarium ? -0.3 : 0)) continue;
        m.keep(T + compressed(x, pole, f));
    }
}

void sample_terminator_bands(mesh_builder& m, const vector3<double>& T, double R, const vector3<double>& pole,
                             double f, const vector3<double>& eye) {
    const vector3<double> n = (m.S - T).normalized();
    const double a2 = std::acos(std::clamp(R / (T - m.S).norm(), -1.0, 1.0));
    const vector3<double> p = get_a_normal_unit_vector(n), q = cross(n, p);
    // Five rings of 100 points at angle π - C from the Sun direction, with C stepping by 0.05 rad
    // from a2; for a distant Sun a2 is near π/2, so the rings start at the great circle across the
    // Sun direction and move sunward.
    for (int k = 0; k < 5; ++k) {
        const double C = a2 + 0.05 * k;
        for (int l = 0; l < 100; ++l) {
            const double t = 2 * M_PI * l / 100;
            const vector3<double> x =
                ((p * std::cos(t) + q * std::sin(t)) * std::sin(C) - n * std::cos(C)) * R;
            const vector3<double> P = T + compressed(x, pole, f);
            if (faces(P, T, eye)) m.keep(P);
        }
    }
}

}  // namespace

void clear_shadow_points() {
    point_list.clear();
    added_points = 0;
}

int add_shadow_point(float x, float y) {
    // The id counts every call, but a 2-D record is kept only below MAX_SHADOW_POINTS_2D, so later
    // points are stored in the buffer yet never triangulated.
    const int id = added_points++;
    if (point_list.size() < size_t(MAX_SHADOW_POINTS_2D)) point_list.push_back({id, x, y});
    return id;
}

int triangulate_shadow_points() {
    // Points go to the triangulation in order of x, and the corners come back as indices into that
    // sorted list.
    std::sort(point_list.begin(), point_list.end(),
              [](const shadow_point_2d& a, const shadow_point_2d& b) { return a.x < b.x; });
    const int n = int(point_list.size());
    sorted_points.resize(size_t(n) + 3);
    for (int i = 0; i < n; ++i) sorted_points[size_t(i)] = {point_list[size_t(i)].x, point_list[size_t(i)].y};
    // Room for 2n + 8 triangles; the array is then cut to the count returned.
    const int capacity = 2 * n + 8;
    triangles.resize(3 * size_t(capacity));
    const int count = n < 3 ? 0 : delaunay_triangulate(n, sorted_points.data(), triangles.data(), capacity);
    triangles.resize(3 * size_t(count));
    // Sorted-list indices become the ids that address shadow_samples.
    for (int32_t& corner : triangles) corner = point_list[size_t(corner)].id;
    return count;
}

const std::vector<int32_t>& get_shadow_triangles() {
    return triangles;
}

const std::vector<shadow_point_2d>& shadow_point_list() {
    return point_list;
}

std::vector<shadow_sample>& shadow_samples() {
    return samples;
}

std::mutex& eclipse_lock() {
    static std::mutex lock;
    return lock;
}

int calc_body_shadow_mesh(const vector3<double>& T, double R, const vector3<double>& pole, double f,
                          const vector3<double>& O, double Ro, const vector3<double>& S, double Rs,
                          const vector3<double>& eye, int rings, int per_ring,
                          std::vector<shadow_sample>& buffer, bool planetarium) {
    // Points and triangles are cleared first, so a call that returns early leaves an empty mesh
    // rather than the previous one.
    clear_shadow_points();
    triangles.clear();
    const shadow_cones cones = calc_shadow_cones(T, R, O, Ro, S, Rs);
    if (!cones.valid) return 0;
    mesh_builder m{cones, O, Ro, S, Rs, buffer};
    sample_cone_rings(m, T, R, pole, f, eye, rings, per_ring);
    sample_lit_cap(m, T, R, pole, f, eye, planetarium);
    sample_limb(m, T, R, pole, f, eye, planetarium);
    if (!planetarium) sample_terminator_bands(m, T, R, pole, f, eye);
    // Triangulation runs only when more than two points were added.
    return added_points > 2 ? triangulate_shadow_points() : 0;
}

int outline_samples(double R, double Ro) {
    // 500 samples while the target is the larger body; otherwise 500 times the whole ratio Ro / R,
    // capped at 1000: a ratio of 1.5 gives 500, 2 gives 1000 and 3 still gives 1000.
    const int m = R > Ro ? 1 : int(Ro / R);
    return std::min(500 * m, 1000);
}

bool calc_umbra_outline(const shadow_cones& c, const vector3<double>& T, double R,
                        const vector3<double>& pole, double f, int k, shadow_outline& out) {
    if (!c.has_umbra) return false;
    out.samples = k;
    out.apex = c.umbra_apex;
    // Dashed when the umbra apex lies at least R from the target's centre on the −axis side.
    out.dashed = dot(c.umbra_apex - T, c.axis) <= -R;
    const double spread = c.umbra_sin / c.umbra_cos;
    // Fills k + 1 entries from angle 0 to a full turn, so the last sample falls next to the first
    // and draw_outline can pair i with i + 1.
    for (int i = 0; i <= k; ++i) {
        const double a = i * 2 * 3.14159 / k;
        // Umbra rays leave the apex against the axis, spread by the umbra's half-angle; each keeps
        // its far hit, or 0 on a miss.
        const vector3<double> d = ((c.e1 * std::cos(a) + c.e2 * std::sin(a)) * spread - c.axis).normalized();
        double t_near = 0, t_far = 0;
        out.directions[size_t(i)] = d;
        out.distances[size_t(i)] = ray_hits(c.umbra_apex, d, T, R, pole, f, t_near, t_far) ? t_far : 0;
    }
    return true;
}

void calc_penumbra_outline(const shadow_cones& c, const vector3<double>& T, double R,
                           const vector3<double>& pole, double f, int k, shadow_outline& out) {
    out.samples = k;
    out.apex = c.penumbra_apex;
    out.dashed = true;
    const double spread = c.penumbra_sin / c.penumbra_cos;
    for (int i = 0; i <= k; ++i) {
        const double a = i * 2 * 3.14159 / k;
        // Penumbra rays leave their apex along the axis and keep the near hit; this outline is
        // always dashed.
        const vector3<double> d = ((c.e1 * std::cos(a) + c.e2 * std::sin(a)) * spread + c.axis).normalized();
        double t_near = 0, t_far = 0;
        out.directions[size_t(i)] = d;
        out.distances[size_t(i)] = ray_hits(c.penumbra_apex, d, T, R, pole, f, t_near, t_far) ? t_near : 0;
    }
}
