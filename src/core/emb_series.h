#pragma once
// The heliocentric Earth-Moon barycentre from series of its six elliptic elements (a, lambda,
// k = e cos varpi, h = e sin varpi, q = sin(i/2) cos node, p = sin(i/2) sin node) in the J2000
// ecliptic, T in Julian millennia of TT from J2000; positions in AU.
#include "core/vector.h"

// One term: phi = B1 T + B2 T^2 + B3 T^3 + B4 T^4; value (C0 + C1 T + ... + C5 T^5) cos phi +
// (S0 + S1 T + ... + S5 T^5) sin phi with the amplitudes stored C0, S0, C1, S1, ... C5, S5.
struct emb_term {
    double argument[4];
    double amplitude[12];
};

struct emb_element_series {
    double mean[6];  // polynomial in T; radians for lambda, whose terms are in arcseconds
    const emb_term* terms;
    int count;
};

extern const emb_element_series emb_series[6];  // a, lambda, k, h, q, p

// JD(TT), finite (the scene's time refuses others, current_time.h). Beyond +-35,000 years of J2000
// the orbit is held as it is there and the Earth runs on along it.
vector3<double> emb_position_series(double jd);

// Writes "DEA431_test.txt": the barycentre in equatorial axes yearly over 15000 years around J2000.
void dump_dea431_test();
