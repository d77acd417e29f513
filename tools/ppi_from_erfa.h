#pragma once
// ".ppi" trajectories sampled from ERFA's planetary ephemerides (eraPlan94 for the planets, eraEpv00
// for the Sun's barycentric offset): km from the solar-system barycentre on the J2000 ecliptic axes,
// segments of four equally spaced samples sharing their end times.
#include <erfa.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/frame_rotations.h"
#include "core/trajectory_segment.h"

// Trajectory file names by body: the Sun, then body indices 0 .. 7. ERFA has no Pluto.
inline constexpr const char* ppi_body_names[] = {"Sun",     "Mercury", "Venus",  "Earth_Moon_BC", "Mars",
                                                 "Jupiter", "Saturn",  "Uranus", "Neptune"};

// body -1 is the Sun, 0 .. 7 Mercury .. Neptune with 2 the Earth-Moon barycentre.
inline vector3<double> ppi_body_position_km(int body, double jd) {
    double earth_helio[2][3], earth_bary[2][3];
    eraEpv00(jd, 0, earth_helio, earth_bary);
    vector3<double> p{earth_bary[0][0] - earth_helio[0][0], earth_bary[0][1] - earth_helio[0][1],
                      earth_bary[0][2] - earth_helio[0][2]};
    if (body >= 0) {
        double planet[2][3];
        eraPlan94(jd, 0, body + 1, planet);
        p += vector3<double>{planet[0][0], planet[0][1], planet[0][2]};
    }
    return frame_r1(OBLIQUITY_J2000_IAU1976) * p * (AU_IN_M / 1000);
}

// Segments of span days from first until they cover last.
inline std::vector<trajectory_segment> sample_ppi_trajectory(int body, double first, double last,
                                                             double span) {
    std::vector<trajectory_segment> segments;
    for (double start = first; segments.empty() || segments.back().t[3] < last; start += span) {
        trajectory_segment s;
        for (int k = 0; k < 4; ++k) {
            s.t[k] = k == 3 ? start + span : start + span * k / 3;
            const vector3<double> p = ppi_body_position_km(body, s.t[k]);
            s.x[k] = p.x;
            s.y[k] = p.y;
            s.z[k] = p.z;
        }
        segments.push_back(s);
    }
    return segments;
}

inline bool write_ppi(const char* path, const std::vector<trajectory_segment>& segments) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written =
        std::fwrite(segments.data(), sizeof(trajectory_segment), segments.size(), out) == segments.size();
    return std::fclose(out) == 0 && written;
}
