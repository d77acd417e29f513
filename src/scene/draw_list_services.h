#pragma once
// What picking, the label fades and the navigation read of the objects owned by the folders above scene:
// star records, minor-body orbits, spacecraft, orbit fades and subtitle windows. app/joints.cpp
// binds it. Called under the scene lock, from the draw-list build's threads too: the entries read
// and take no lock.
#include "core/kvl_object.h"

struct kvl_draw_struct;

struct draw_list_services {
    // Stars: the brightness value of star i, its label flag and measured label width.
    float (*star_brightness)(int star) = nullptr;
    bool (*star_label_flag)(int star) = nullptr;
    float (*star_label_width)(int star) = nullptr;
    // A minor body's type, its orbit size and perihelion distance (AU).
    int (*small_body_type)(int body) = nullptr;
    double (*small_body_orbit_size_au)(int body) = nullptr;
    double (*small_body_perihelion_au)(int body) = nullptr;
    // Whether a spacecraft's trajectory has started at jd.
    bool (*spacecraft_started)(int craft, double jd) = nullptr;
    // The orbit-curve fade of a curve owned by this entry (satellites, scale lines).
    float (*orbit_fade)(const kvl_draw_struct& view, const kvl_object& owner) = nullptr;
    // Attached subtitle i's window, looked up (and made empty when absent): its display flag, and
    // its alpha in `alpha`.
    bool (*subtitle_window)(int subtitle, float& alpha) = nullptr;
};

extern draw_list_services draw_list_calls;
