#pragma once
// What the draw list reads of the objects owned by later subsystems: star records and indexes,
// orbital sizes, spacecraft. app/joints.cpp binds it; a null entry answers "none": no stars,
// no rings, a point size of 0. During a build the star entries (and object_position_calls.star) are
// called from several threads at once, under the scene lock the building thread holds: they read,
// or write the record of their own star, and take no lock.
#include <cstdint>
#include <vector>

#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;

// What the planetarium view draws a star with.
struct star_sky_point {
    vector3<float> direction;  // unit, aberrated when the observer's planet moves
    float point_size = 0;
    float brightness = 0;  // the ratio to the visibility limit, above 1
    float sky_size = 0;
};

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
    // Changes whenever the star list is built anew; null: the planetarium view finds its bright
    // stars again every frame.
    uint64_t (*star_catalogue_version)() = nullptr;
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
    // Planet i's velocity, parsecs per day; zero when null.
    vector3<double> (*planet_velocity)(int planet) = nullptr;
    // The planetarium fields of star i's record.
    void (*set_star_sky_point)(int star, const star_sky_point& point) = nullptr;
    // Labels. A star's label flag and measured label width (no label when null).
    bool (*star_label_flag)(int star) = nullptr;
    float (*star_label_width)(int star) = nullptr;
    // A minor body's orbit size and perihelion distance (AU).
    double (*small_body_orbit_size_au)(int body) = nullptr;
    double (*small_body_perihelion_au)(int body) = nullptr;
    // The orbit-curve fade of a curve owned by this entry (satellites, scale lines); 1 when null.
    float (*orbit_fade)(const kvl_draw_struct& view, const kvl_object& owner) = nullptr;
    // Attached subtitle i's window, looked up (and made empty when absent): its display flag, and
    // its alpha in `alpha`. Not displayed when null.
    bool (*subtitle_window)(int subtitle, float& alpha) = nullptr;
};

extern draw_list_services draw_list_calls;
