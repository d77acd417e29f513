#pragma once
// The "cf96.dat" ephemeris: per body, equal time blocks in which each heliocentric J2000 equatorial
// coordinate is a polynomial plus a Poisson series, in units of 1e-10 AU (binary, little-endian).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/vector.h"

struct CF96_block {
    std::vector<double> polynomial[3];            // x, y, z: coefficients of x^0 .. x^(p-1)
    std::vector<std::vector<double>> cosines[3];  // per coordinate, per power: one amplitude per frequency
    std::vector<std::vector<double>> sines[3];
};

struct CF96_planet {
    double t0 = 0;  // JD(TT) at which block 0 starts
    double dt = 0;  // days per block
    int32_t n = 0;  // highest power of the Poisson terms
    int32_t m = 0;
    int32_t block_count = 0;
    int32_t two_m_minus_1 = 0;
    std::vector<int> counts;                       // frequencies per power 0 .. n
    std::vector<std::vector<double>> frequencies;  // per power, radians per day
    std::vector<CF96_block> blocks;

    vector3<double> position(double jd) const;  // AU
    vector3<double> velocity(double jd) const;  // AU per day
};

struct cf96_ephemeris {
    bool loaded = false;
    std::vector<CF96_planet> bodies;

    // 1 on success. Anything but a complete, consistent file (wrong magic, a short read, a negative
    // or oversized count, dt <= 0 or subnormal, no block, a value that is not finite, a block whose
    // series could overflow inside its span) gives 0 and leaves the ephemeris empty and unloaded.
    // `size`: the bytes left in the stream (stream_bytes_left), which bound every count; -1 gives 0.
    int read(FILE* file, int64_t size);
};

extern cf96_ephemeris cf96;  // read once at start-up from "cf96.dat" when present

// Body i at JD (heliocentric, J2000 equatorial, AU and AU per day); the zero vector when the
// ephemeris is not loaded or holds no body i.
vector3<double> ephemeris_body_position(const cf96_ephemeris& ephemeris, int i, double jd);
vector3<double> ephemeris_body_velocity(const cf96_ephemeris& ephemeris, int i, double jd);
// True when the ephemeris is loaded and holds body i.
bool ephemeris_has_body(const cf96_ephemeris& ephemeris, int i);

// Writes "CF96_test.txt": bodies 0 .. 8 of the global ephemeris at JD, position then velocity.
void dump_cf96_test(double jd);
