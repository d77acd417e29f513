#pragma once
// Where a scene object stands, for "SetOrientationFrom": the command engine asks it both when the
// command runs and when a sequence computes, before anything runs, where the command will leave the
// view (script/next_state.h). The positions are scene's, above this folder, so the call goes
// through this table, bound at start-up (app/joints.cpp); a test replaces the entry for its own
// duration with seam_guard (core/seam.h).
#include "core/vector.h"

struct sequence_view_services {
    // Parsecs, world axes.
    vector3<double> (*object_position)(int object) = nullptr;
};
extern sequence_view_services sequence_view_calls;
