#include "core/kepler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/constants.h"
#include "core/frame_rotations.h"

namespace {

// Rounding makes the 1e-8 step unreachable for a mean anomaly of many turns; one turn is enough.
double reduce_to_one_turn(double M) {
    return std::remainder(M, TWO_PI);
}

// A start for Newton's method on 0 <= M <= pi: one fixed-point step for a small eccentricity,
// Danby's M + 0.85 e between, and near 1 the root of (1 - e) E + e E^3 / 6 = M, exact at periapsis.
double kepler_start(double e, double M) {
    if (e < 0.4) return M + e * std::sin(M);
    if (e < 0.7) return M + 0.85 * e;
    const double p = 2 * (1 - e) / e, q = 3 * M / e;  // E^3 + 3 p E - 2 q = 0
    const double w = std::cbrt(q + std::sqrt(q * q + p * p * p));
    return w - p / w;
}

// Kepler's equation for a hyperbola as an increasing function f(H) = 0. The start is the midpoint
// of a bisection on [-10, 10]; a root outside that bracket starts from asinh(M / e) instead, which
// keeps Newton from stepping into overflow for mean anomalies beyond e sinh 10.
template <typename F, typename D>
double solve_increasing(F f, D derivative, int halvings, double asymptotic_start) {
    double lo = -10, hi = 10;
    if (f(lo) > 0 || f(hi) < 0) {
        lo = hi = asymptotic_start;
    } else {
        for (int k = 0; k < halvings; ++k) {
            const double mid = 0.5 * (lo + hi);
            if (f(lo) * f(mid) > 0)
                lo = mid;
            else
                hi = mid;
        }
    }
    double H = 0.5 * (lo + hi);
    for (int step = 0; step < 1000; ++step) {
        const double dH = f(H) / derivative(H);
        const double next = H - dH;
        if (!std::isfinite(next)) break;
        H = next;
        if (std::abs(dH) < 1e-10) break;
    }
    return H;
}

// The in-plane velocity of a conic with semi-latus rectum p, with sqrt_gm in AU^1.5 per day.
vector3<double> conic_velocity(const vector3<double>& position, double e, double p, double sqrt_gm) {
    const double r2 = position.x * position.x + position.y * position.y;
    if (r2 == 0 || p == 0) return {};
    const double k = sqrt_gm * std::sqrt(p) / r2;
    return {k * position.y * (e * position.x / p - 1), k * (e * position.y * position.y / p + position.x), 0};
}

// The far branch of a repulsive hyperbola, r = p / (eps cos nu - 1): v = sqrt(GM / p) (sin nu, eps - cos nu).
vector3<double> repulsive_velocity(const vector3<double>& position, double eps, double p, double sqrt_gm) {
    const double r = std::sqrt(position.x * position.x + position.y * position.y);
    if (r == 0 || p == 0) return {};
    const double k = sqrt_gm / std::sqrt(p);
    return {k * position.y / r, k * (eps - position.x / r), 0};
}

}  // namespace

matrix3<double> orbit_orientation(double node, double inclination, double periapsis) {
    return frame_r3(-node) * frame_r1(-inclination) * frame_r3(-periapsis);
}

bool make_orbit_elements(orbit_elements& record, double epoch, double a, double e, double M0, double n,
                         double node, double inclination, double periapsis) {
    for (double value : {epoch, a, e, M0, n, node, inclination, periapsis})
        if (!std::isfinite(value)) return false;
    record.epoch = epoch;
    record.a = a;
    record.e = e;
    record.M0 = (std::abs(e) < 1 && M0 > 180) ? M0 - 360 : M0;
    record.n = n;
    record.orientation =
        orbit_orientation(node * DEG_TO_RAD, inclination * DEG_TO_RAD, periapsis * DEG_TO_RAD);
    return true;
}

double eccentric_anomaly(double e, double M, double tolerance) {
    M = reduce_to_one_turn(M);
    const double sign = M < 0 ? -1 : 1;
    M = std::abs(M);
    // f(E) = E - e sin E - M rises and is convex on [0, pi], with its root in [M, M + e]: Newton's
    // method from the right of the root descends to it without leaving the bracket.
    double lo = M, hi = std::min(M + e, std::numbers::pi);
    double E = std::clamp(kepler_start(e, M), lo, hi);
    for (int step = 0; step < 100; ++step) {
        const double f = E - e * std::sin(E) - M;
        if (f == 0) break;
        if (f < 0)
            lo = E;
        else
            hi = E;
        const double newton = f / (1 - e * std::cos(E));
        const double next = E - newton;
        if (std::abs(newton) < tolerance) {
            E = std::clamp(next, lo, hi);
            break;
        }
        if (next > lo && next < hi)
            E = next;
        else
            E = f < 0 && next >= hi ? hi : 0.5 * (lo + hi);  // from hi, Newton descends
        if (hi - lo <= 4 * std::numeric_limits<double>::epsilon() * hi) break;
    }
    return sign * E;
}

// sqrt(e^2 - 1) for e > 1. Squaring the eccentricity a damaged record can carry overflowed, and at
// the epoch infinity x sinh(0) made the position NaN.
static double hyperbolic_axis_ratio(double e) {
    return e < 1e150 ? std::sqrt(e * e - 1) : e;  // beyond, e^2 - 1 and e^2 are one double
}

vector3<double> solve_kepler_elliptic(double a, double e, double M, double tolerance) {
    const double E = eccentric_anomaly(e, M, tolerance);
    return {a * (std::cos(E) - e), a * std::sqrt(1 - e * e) * std::sin(E), 0};
}

vector3<double> solve_kepler_hyperbolic(double a, double e, double M) {
    const double H = solve_increasing([&](double h) { return e * std::sinh(h) - h - M; },
                                      [&](double h) { return e * std::cosh(h) - 1; }, 10, std::asinh(M / e));
    return {a * (e - std::cosh(H)), a * hyperbolic_axis_ratio(e) * std::sinh(H), 0};
}

vector3<double> solve_kepler_repulsive(double a, double e, double M) {
    const double eps = -e;
    const double H =
        solve_increasing([&](double h) { return eps * std::sinh(h) + h - M; },
                         [&](double h) { return eps * std::cosh(h) + 1; }, 20, std::asinh(M / eps));
    return {a * (eps + std::cosh(H)), a * hyperbolic_axis_ratio(eps) * std::sinh(H), 0};
}

vector3<double> solve_kepler(double a, double e, double M0, double n, double epoch, double jd) {
    const double M = ((jd - epoch) * n + M0) * DEG_TO_RAD;
    if (e >= 0 && e < 1) return solve_kepler_elliptic(a, e, M, 1e-8);
    if (e > 1) return solve_kepler_hyperbolic(a, e, M);
    if (e < -1) return solve_kepler_repulsive(a, e, M);
    return {};
}

vector3<double> orbit_velocity_in_plane(const vector3<double>& position, double a, double e, double n) {
    const double p = a * std::abs(1 - e * e), sqrt_gm = DEG_TO_RAD * n * a * std::sqrt(a);
    if (e < -1) return repulsive_velocity(position, -e, p, sqrt_gm);
    return conic_velocity(position, e, p, sqrt_gm);
}

vector3<double> orbit_position_at_time(const orbit_elements& record, double jd) {
    return record.orientation * solve_kepler(record.a, record.e, record.M0, record.n, record.epoch, jd);
}

vector3<double> orbit_velocity_at_time(const orbit_elements& record, double jd) {
    const vector3<double> p = solve_kepler(record.a, record.e, record.M0, record.n, record.epoch, jd);
    return record.orientation * orbit_velocity_in_plane(p, record.a, record.e, record.n);
}

vector3<double> orbit_position_at_anomaly(const orbit_elements& record, double anomaly) {
    const double a = record.a, e = record.e;
    if (e < 1)
        return record.orientation *
               vector3<double>{a * (std::cos(anomaly) - e), a * std::sqrt(1 - e * e) * std::sin(anomaly), 0};
    const double r = a * (e * e - 1) / (1 + e * std::cos(anomaly));
    return record.orientation * vector3<double>{r * std::cos(anomaly), r * std::sin(anomaly), 0};
}

bool orbit_elements_from_state_gm(const vector3<double>& r, const vector3<double>& v, double jd,
                                  double mass_factor, orbit_elements& record) {
    const double gm = std::abs(mass_factor * SUN_GM);
    const bool repulsive = mass_factor < 0;
    const double rho = r.norm();
    if (rho == 0 || gm == 0) return false;
    const vector3<double> r_hat = r / rho;
    const double vr = dot(v, r_hat);
    const vector3<double> vt = v - r_hat * vr;
    const double tau = vt.norm();
    if (tau == 0) return false;  // no orbit plane: keep the previous orbit
    const vector3<double> t_hat = vt / tau;

    const double rho_au = rho / double(AU_IN_PC), tau_au = tau / double(AU_IN_PC), q = vr / tau;
    const double p = rho_au * rho_au * tau_au * tau_au / gm;
    const double s = p / rho_au;
    const double s_e = repulsive ? 1 + s : s - 1;
    const double e = std::sqrt(s * q * s * q + s_e * s_e);
    const double nu = std::atan2(s * q, s_e);
    if (!(std::abs(e - 1) > 0)) return false;  // a parabola has no semi-major axis

    double a, M;
    if (e > 1) {
        a = p / (e * e - 1);
        const double H = std::asinh(rho_au * std::sin(nu) / (a * std::sqrt(e * e - 1)));
        M = repulsive ? e * std::sinh(H) + H : e * std::sinh(H) - H;
    } else {
        a = p / (1 - e * e);
        const double E =
            std::atan2(std::sin(nu) * rho_au / (a * std::sqrt(1 - e * e)), e + rho_au * std::cos(nu) / a);
        M = E - e * std::sin(E);
    }
    const double n = std::sqrt(gm / (a * a * a)) * RAD_TO_DEG;
    if (!std::isfinite(a) || !std::isfinite(M) || !std::isfinite(n)) return false;

    if (!make_orbit_elements(record, jd, a, repulsive ? -e : e, M * RAD_TO_DEG, n, 0, 0, -nu * RAD_TO_DEG))
        return false;
    const matrix3<double> plane{{r_hat.x, t_hat.x, 0, r_hat.y, t_hat.y, 0, r_hat.z, t_hat.z, 0}};
    record.orientation = plane * record.orientation;
    return true;
}

bool orbit_elements_from_state(const vector3<double>& r, const vector3<double>& v, double jd,
                               orbit_elements& record) {
    return orbit_elements_from_state_gm(r, v, jd, 1, record);
}
