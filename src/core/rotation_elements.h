#pragma once
// Rotation elements of the bodies: right ascension and declination of the north pole in the J2000
// equatorial frame and the prime meridian angle W, degrees, at a JD(TT). Planets, the Moon and
// twelve satellites follow the IAU WGCCRE report for 2009; five small bodies have models of our own.

struct rotation_elements {
    double ra = 0;
    double dec = 0;
    double w = 0;
};

// 0 Mercury .. 8 Pluto; the Earth (2) and any other type give zeros (the Earth has its own model).
rotation_elements planet_rotation_elements(int type, double jd_tt);
// Types of SATELLITE_ROTATION_KEYS; 0 is the Moon; any other type gives the pole at 90 degrees.
rotation_elements satellite_rotation_elements(int type, double jd_tt);
rotation_elements moon_rotation_elements(double jd_tt);
// Types of SMALL_BODY_ROTATION_KEYS; any other type gives the pole at 90 degrees.
rotation_elements small_object_rotation_elements(int type, double jd_tt);

inline constexpr int PLANET_ROTATION_TYPES = 9;
inline constexpr int SATELLITE_ROTATION_TYPES = 13;
inline constexpr int SMALL_BODY_ROTATION_TYPES = 5;

extern const char* const SATELLITE_ROTATION_KEYS[SATELLITE_ROTATION_TYPES];
extern const char* const SMALL_BODY_ROTATION_KEYS[SMALL_BODY_ROTATION_TYPES];
