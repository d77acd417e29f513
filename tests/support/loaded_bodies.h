#pragma once
// Empties what loading the bodies fills: their records, and the scene objects, labels and rotation
// entries every loaded body adds; for the tests and benchmarks that load the real tables or check
// what they leave.
#include "core/body_rotation_table.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/space_curves.h"
#include "gfx/label.h"
#include "scene/fixed_objects.h"
#include "script/object_table.h"
#include "solar/particle_ring.h"

inline void clear_body_entries() {
    labels.clear();
    clear_scene_objects();
    body_rotations.clear();
    body_rotation_keys.clear();
}

inline void clear_loaded_planets() {
    planets.clear();
    ring_list.clear();
    clear_body_entries();
}

// The planets and satellites, and the orbit curves loading them draws.
inline void clear_loaded_satellites() {
    planets.clear();
    satellites.clear();
    clear_body_entries();
    space_curves.clear();
}

// The small bodies, and the fixed objects of their labels.
inline void clear_loaded_small_objects() {
    small_objects.clear();
    fixed_objects.clear();
    clear_body_entries();
}
