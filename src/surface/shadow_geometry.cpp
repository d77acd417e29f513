/*
 * Eclipse and glint geometry for points and spheres given in one unit. calc_shadow_cones builds an
 * occulter's penumbra and umbra cones as apex, axis and half-angle sine and cosine. shade_of_point
 * gives a single point's hidden share of the Sun through disc_overlap_fraction on angular radii.
 * specular_point finds a sphere's mirror point by bisection.
 */
#include "surface/shadow_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "gfx/kvl_draw_struct.h"

namespace {

double acos_clamped(double x) {
    return std::acos(std::clamp(x, -1.0, 1.0));
}

double asin_clamped(double x) {
    return std::asin(std::clamp(x, -1.0, 1.0));
}

}  // namespace

shadow_cones calc_shadow_cones(const vector3<double>& T, double R, const vector3<double>& O, double Ro,
                               const vector3<double>& S, double Rs) {
    shadow_cones c;
    const double D = (O - S).norm();
    // A NaN or zero D fails the first test. An occulter at least as far from the Sun as the target
    // casts nothing on it.
    if (!(D > 0) || D * D >= (T - S).norm2()) return c;
    // An occulter touching or swallowing the Sun has no sensible cones.
    if ((Rs + Ro) / D >= 1) return c;
    c.axis = (O - S) * (1 / D);
    // The penumbra apex lies w = D × Rs / (Rs + Ro) from the Sun, where the inner tangents cross:
    // Rs 10, Ro 1, D 22 give w 20 and a sine of 0.5.
    const double w = D / (Ro / Rs + 1);
    c.penumbra_sin = Ro / (D - w);
    c.penumbra_cos = std::sqrt(std::max(0.0, 1 - c.penumbra_sin * c.penumbra_sin));
    const vector3<double> v = T - (S + c.axis * w);
    const double b = dot(v, c.axis);
    // The right side is the signed distance of the target's centre from the cone surface. A target
    // radius below it leaves the sphere wholly outside the penumbra.
    if (R < std::sqrt(std::max(0.0, v.norm2() - b * b)) * c.penumbra_cos - b * c.penumbra_sin) return c;
    c.e1 = get_a_normal_unit_vector(c.axis);
    c.e2 = cross(c.axis, c.e1);
    c.penumbra_apex = S + c.axis * w;
    c.has_umbra = Rs > Ro;
    if (c.has_umbra) {
        // Rs 10, Ro 1, D 22 put the umbra apex about 2.44 beyond the occulter, with a sine of
        // about 0.41.
        const double L = Ro * D / (Rs - Ro);
        c.umbra_apex = O + c.axis * L;
        c.umbra_sin = Ro / L;
        c.umbra_cos = std::sqrt(std::max(0.0, 1 - c.umbra_sin * c.umbra_sin));
    }
    c.valid = true;
    return c;
}

double disc_overlap_fraction(double a, double b) {
    if (!(a > 0) || !(b >= 0)) return 0;
    if (b >= 1 + a) return 0;
    if (a > 1 && b <= a - 1) return 1;
    if (a <= 1 && b <= 1 - a) return a * a;
    const double c = (a * a + b * b - 1) / (2 * b), h = std::sqrt(std::max(0.0, a * a - c * c));
    const double c1 = (b * b - a * a + 1) / (2 * b), h1 = std::sqrt(std::max(0.0, 1 - c1 * c1));
    return (a * a * std::atan2(h, c) - c * h + std::atan2(h1, c1) - c1 * h1) / M_PI;
}

double shade_of_point(const vector3<double>& P, const vector3<double>& O, double Ro, const vector3<double>& S,
                      double Rs) {
    const vector3<double> to_o = O - P, to_s = S - P;
    const double sun = asin_clamped(Rs / to_s.norm());
    if (!(sun > 0)) return 0;
    const double sep = acos_clamped(dot(to_o.normalized(), to_s.normalized()));
    // The separation and both radii are in Sun angular radii, so the unit disc is the Sun.
    return disc_overlap_fraction(asin_clamped(Ro / to_o.norm()) / sun, sep / sun);
}

vector3<double> specular_point(const vector3<double>& eye, const vector3<double>& C, double R,
                               const vector3<double>& L) {
    const vector3<double> s = (L - C).normalized(), e = (eye - C).normalized();
    const double r = dot(s, e);
    const vector3<double> k = s - e * r;
    if (k.norm() < 1e-8) return C + e * R;
    const double angle = acos_clamped(r), u = (eye - C).norm(), limb = acos_clamped(R / u);
    // Bisects the angle E, at the centre, from the eye direction toward the light, between 0 and
    // the limb, treating g as rising with E. It stops at |g| < 0.0001 or once the interval is down
    // to 0.00001.
    double lo = 0, hi = limb, E = 0;
    while (true) {
        E = (lo + hi) / 2;
        const double G = std::sqrt(R * R + u * u - 2 * u * R * std::cos(E));
        const double g = 2 * E + acos_clamped(u / G - (R / G) * std::cos(E)) - angle;
        if (std::abs(g) < 0.0001 || hi - lo <= 0.00001) break;
        (g < 0 ? lo : hi) = E;
    }
    const vector3<double> kn = k.normalized();
    return C + (e * std::cos(E) + kn * std::sin(E)) * R;
}

bool penumbra_reaches_target(const vector3<double>& occulter, double occulter_radius,
                             const vector3<double>& source, double source_radius,
                             const vector3<double>& target, double target_radius) {
    // Radii come in km, positions in parsecs.
    const double k = KM_IN_PC_EXACT;
    return calc_shadow_cones(target, target_radius * k, occulter, occulter_radius * k, source,
                             source_radius * k)
        .valid;
}

const frustum& current_frustum(const kvl_draw_struct& draw) {
    return draw.use_near_planes ? draw.render_camera.near_frustum : draw.render_camera.far_frustum;
}
