#pragma once
// Empties what loading the planets fills: their records and rings, and the scene objects, labels and
// rotation entries they add; for the tests that load the real planet table or check what it leaves.
#include "core/body_rotation_table.h"
#include "gfx/label.h"
#include "script/object_table.h"
#include "solar/particle_ring.h"
#include "solar/planets.h"

inline void clear_loaded_planets() {
    planets.clear();
    ring_list.clear();
    labels.clear();
    clear_scene_objects();
    body_rotations.clear();
    body_rotation_keys.clear();
}
