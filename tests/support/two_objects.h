#pragma once
// Two scene objects, "A_OBJ" at 3 and "B_OBJ" at 4, for the shows, state files and replays that
// target them.
#include "support/named_objects.h"

struct two_scene_objects : named_scene_objects {
    two_scene_objects() : named_scene_objects({"", "", "", "A_OBJ", "B_OBJ"}) {}
};
