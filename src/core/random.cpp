/*
 * Implements one shared generator whose state lives in random_generator. rand_seed fills a
 * 32-entry shuffle table from the first of two multiplicative congruential generators, and
 * rand_uniform combines both generators through that table to give values in (0, 1). Every other
 * draw (gauss, exponential, gamma) is built on rand_uniform, so all of them advance the same state
 * and a fixed seed repeats the whole sequence. A draw made before any seed seeds from the clock.
 */
#include "core/random.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

random_state random_generator;

namespace {

// Each q is m / a and each r is m mod a, as the Schrage step needs: 40014 * 53668 + 12211 =
// 2147483563.
constexpr int32_t m1 = 2147483563, a1 = 40014, q1 = 53668, r1 = 12211;
constexpr int32_t m2 = 2147483399, a2 = 40692, q2 = 52774, r2 = 3791;
// With iy in [1, m1 - 1], iy / table_divisor always falls in [0, 31]; for example, 2147483562 /
// 67108862 = 31.
constexpr int32_t table_divisor = 1 + (m1 - 1) / 32;
constexpr double scale = 4.656613057391769e-10;  // 1 / m1

// (a s) mod m without overflow (Schrage).
int32_t schrage_step(int32_t s, int32_t a, int32_t q, int32_t r, int32_t m) {
    const int32_t k = s / q;
    s = a * (s - k * q) - k * r;
    return s < 0 ? s + m : s;
}

}  // namespace

void rand_seed(int n) {
    random_state& g = random_generator;
    // abs(INT32_MIN) would overflow, so that seed maps to INT32_MAX. A seed of 0 becomes 1,
    // because a multiplicative generator that reaches 0 stays there.
    int32_t s = n == INT32_MIN ? INT32_MAX : std::abs(n);
    if (s == 0) s = 1;
    g.idum2 = s;
    // The loop takes forty steps. The first eight are discarded, the rest fill iv[31] down to
    // iv[0], and the last value starts the first generator.
    for (int j = 32 + 7; j >= 0; --j) {
        s = schrage_step(s, a1, q1, r1, m1);
        if (j < 32) g.iv[j] = s;
    }
    g.idum1 = s;
    g.iy = g.iv[0];
    g.seeded = true;
}

void rand_seed_time() {
    rand_seed(int(int32_t(uint32_t(std::time(nullptr)))));
}

double rand_uniform() {
    random_state& g = random_generator;
    if (!g.seeded) rand_seed_time();
    g.idum1 = schrage_step(g.idum1, a1, q1, r1, m1);
    g.idum2 = schrage_step(g.idum2, a2, q2, r2, m2);
    // The previous output picks which table slot is used, so the order in which slots are read is
    // shuffled by the sequence itself.
    const int j = g.iy / table_divisor;
    g.iy = g.iv[j] - g.idum2;
    g.iv[j] = g.idum1;
    // This keeps iy in [1, m1 - 1]. Since iy = 1 gives u of about 4.7e-10, 0 is never returned.
    if (g.iy < 1) g.iy += m1 - 1;
    const double u = g.iy * scale;
    return u < g.rnmx ? u : g.rnmx;
}

double rand_gauss() {
    random_state& g = random_generator;
    if (g.gauss_cached) {
        g.gauss_cached = false;
        return g.gauss_value;
    }
    double p, q, r;
    // Polar method: a point is kept only inside the unit disc and off its centre, where log(r) / r
    // would fail. Each pass gives two normals, and the second is cached for the next call.
    do {
        p = 2 * rand_uniform() - 1;
        q = 2 * rand_uniform() - 1;
        r = p * p + q * q;
    } while (r >= 1 || r == 0);
    const double f = std::sqrt(-2 * std::log(r) / r);
    g.gauss_value = p * f;
    g.gauss_cached = true;
    return q * f;
}

double rand_exponential(double mean) {
    double u;
    // This loop guards log(0).
    do u = rand_uniform();
    while (u == 0);
    return -std::log(u) * mean;
}

double rand_truncated_exponential(double a, double b) {
    // Inverts the CDF of an exponential truncated to [0, b]: u near 0 gives 0 and u near 1 gives
    // b. For a = b = 1 and u = 0.5 the result is about 0.38. Zero or opposite-signed arguments
    // give 0.
    if (a == 0 || b == 0 || a * b < 0) return 0;
    const double u = rand_uniform();
    return -a * std::log(1 - u * (1 - std::exp(-b / a)));
}

double rand_gamma_int(int n) {
    if (n < 1) return 0;
    // For n up to five, the result is a sum of n exponentials, computed as minus the log of the
    // product of n uniforms.
    if (n <= 5) {
        double x = 1;
        for (int j = 0; j < n; ++j) x *= rand_uniform();
        return -std::log(x);
    }
    // Beyond five, rejection uses a Cauchy-shaped envelope. p and q inside the unit disc make y =
    // q / p the tangent of a uniform angle, and h is the ratio of target to envelope.
    const double am = n - 1, s = std::sqrt(2 * am + 1);
    for (;;) {
        const double p = 2 * rand_uniform() - 1;
        const double q = 2 * rand_uniform() - 1;
        if (p * p + q * q > 1) continue;
        const double y = q / p, x = s * y + am;
        if (x <= 0) continue;
        const double h = (1 + y * y) * std::exp(am * std::log(x / am) - s * y);
        if (rand_uniform() <= h) return x;
    }
}

namespace {

// Ahrens-Dieter mixture rejection for 0 < a <= 1.
double gamma_small_shape(double a) {
    constexpr double e = 2.718281828459045;
    for (;;) {
        const double u1 = rand_uniform();
        double x, w;
        // With chance e / (e + a), x = U^(1/a) in [0, 1] is accepted with chance e^-x. Otherwise x
        // = 1 - ln U is at least 1 and is accepted with chance x^(a-1).
        if (e / (e + a) > u1) {
            x = std::pow(rand_uniform(), 1 / a);
            w = std::exp(-x);
        } else {
            x = 1 - std::log(rand_uniform());
            w = std::pow(x, a - 1);
        }
        if (w > rand_uniform()) return x;
    }
}

}  // namespace

double rand_gamma(double a) {
    if (a <= 0) return 0;
    if (a <= 1) return gamma_small_shape(a);
    const double am = a - 1, s = std::sqrt(2 * a - 1);
    for (;;) {
        // Here p = 1 - u lies in (0, 1), so the divisor in y = q / p is never zero.
        const double p = 1 - rand_uniform();
        const double q = 2 * rand_uniform() - 1;
        if (p * p + q * q > 1) continue;
        const double y = q / p, x = am + s * y;
        if (x <= 0) continue;
        const double g = am * std::log(x / am) - s * y;
        // exp(-50) is about 2e-22, so such draws are rejected without evaluating the exp.
        if (g < -50) continue;
        if (rand_uniform() <= (1 + y * y) * std::exp(g)) return x;
    }
}
