#pragma once
// What the draw list reads of the objects owned by later subsystems: star records and indexes,
// orbital sizes, spacecraft. app/joints.cpp binds it; a null entry answers "none": no stars,
// no rings, a point size of 0.
#include <vector>

#include "core/vector.h"

struct draw_list_services {
    // Stars: the brightness value, exoplanet-host flag, catalogue number and label data of star i.
    float (*star_brightness)(int star) = nullptr;
    bool (*star_exoplanet_host)(int star) = nullptr;
    int (*star_catalogue_number)(int star) = nullptr;
    // The point size of a brightness e (the lookup tables); 0 when absent.
    float (*star_point_size)(float e) = nullptr;
    float (*s_star_brightness)() = nullptr;
    // Float command 95; 1 when null or not positive.
    float (*star_brightness_factor)() = nullptr;
    // Camera-facing axes for per-object billboards, stored in the records of stars, minor bodies
    // and nearby galaxies.
    void (*set_star_axes)(int star, const vector3<float>& a, const vector3<float>& b) = nullptr;
    void (*set_small_body_axes)(int body, const vector3<float>& a, const vector3<float>& b) = nullptr;
    void (*set_galaxy_axes)(int galaxy, const vector3<float>& a, const vector3<float>& b) = nullptr;
    // Star indexes (planes in world axes, inside where n . p + offset < 0).
    const std::vector<int>& (*all_stars)() = nullptr;
    bool (*star_octree_outside)(const vector3<double> normals[6], const double offsets[6]) = nullptr;
    void (*collect_octree_stars)(const vector3<double> normals[6], const double offsets[6],
                                 std::vector<int>& out) = nullptr;
    void (*collect_face_stars)(int face, const vector3<double> normals[6], const double offsets[6],
                               std::vector<int>& out) = nullptr;
    // Bodies: a planet's semi-major axis (AU), its outer ring radius ratio (1 without rings),
    // a minor body's type, whether a spacecraft's trajectory has started at jd.
    double (*planet_semi_major_axis_au)(int planet) = nullptr;
    double (*planet_ring_factor)(int planet) = nullptr;
    int (*small_body_type)(int body) = nullptr;
    bool (*spacecraft_started)(int craft, double jd) = nullptr;
};

extern draw_list_services draw_list_calls;
