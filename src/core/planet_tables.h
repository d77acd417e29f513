#pragma once
// The built-in tables of the nine major bodies (index 0 Mercury ... 8 Pluto, as everywhere): size,
// shape and textures, the two ring systems, and the mean orbital elements of the orbit records.
inline constexpr int PLANET_COUNT = 9;
inline constexpr int EARTH_INDEX = 2;
inline constexpr int PLUTO_INDEX = 8;

struct planet_row {
    const char* key;  // also the scene-object key
    double radius;    // equatorial, km
    double flattening;
    int ring;  // row of ring_rows, -1 for none
    const char* texture;
    const char* normal_map;  // "" for none
};

struct ring_row {
    float inner_radius, outer_radius;  // planet radii
    float value;
    const char* texture;
};

// Angles in degrees, a in AU, the period in years; at MEAN_ELEMENTS_EPOCH.
struct mean_element_row {
    double a, e, period, inclination, node, perihelion_longitude, mean_longitude;
};

inline constexpr double MEAN_ELEMENTS_EPOCH = 2452640.5;  // 2003-01-01

extern const planet_row planet_rows[PLANET_COUNT];
extern const ring_row ring_rows[2];
extern const mean_element_row mean_element_rows[PLANET_COUNT];

// The trajectory file of each body: the Earth's holds the Earth-Moon barycentre and Pluto's the
// Pluto-Charon barycentre.
extern const char* const planet_trajectory_files[PLANET_COUNT];
