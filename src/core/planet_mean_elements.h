#pragma once
// Heliocentric positions of the major bodies from mean Keplerian elements and their rates
// (Standish, JPL: table 1 for 1800-2050, table 2 for 3000 BC-3000 AD), J2000 ecliptic, AU and days.
// Body index: 0 Mercury, 1 Venus, 2 Earth-Moon barycentre, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus,
// 7 Neptune, 8 Pluto. A finite JD is expected: the scene's time refuses others (current_time.h).
#include "core/vector.h"

// a (AU), e, I, L, varpi, node (degrees), then their rates per Julian century.
struct planet_mean_elements {
    double value[6];
    double rate[6];
};

// Table 2's extra mean-anomaly terms b T^2 + c cos(f T) + s sin(f T), degrees (zero for bodies 0-3).
struct mean_anomaly_terms {
    double b, c, s, f;
};

extern const planet_mean_elements planet_elements_1800_2050[9];
extern const planet_mean_elements planet_elements_3000bc_3000ad[9];
extern const mean_anomaly_terms planet_mean_anomaly_terms[9];

struct position_velocity {
    vector3<double> position;
    vector3<double> velocity;
};

// Body i at JD (TT); all zero for an index outside 0 .. 8.
position_velocity planet_position_mean_elements(int i, double jd);
