#pragma once
// A table whose every entry answers as an owner with nothing loaded, for a test that starts from it
// and binds only the entries it looks at: no minor body, terrain or deep-sky object has a size.
#include "scene/camera_bodies.h"

inline camera_body_services no_body_answers() {
    return {
        .terrain_height_under_view_m = [](int) { return 0.0; },
        .site_terrain_height_m = [](int, double, double) { return 0.0; },
    };
}
