#pragma once
// What sequences read of the scene when they take a snapshot of the view, and what a transition
// moves there beyond ordinary commands. The scene model sits above this folder, so the calls go
// through this table, bound at start-up (app/joints.cpp); a test replaces entries for its own
// duration with seam_guard (core/seam.h).
#include <string>
#include <utility>

#include "core/quaternion.h"
#include "core/vector.h"
#include "script/state_object.h"

struct sequence_view_services {
    // The observer orientation of the scene state.
    quaternion<double> (*observer_orientation)() = nullptr;
    // The view scale of the scene model.
    double (*view_scale)() = nullptr;
    // The head orientation as stored.
    quaternion<double> (*head_orientation)() = nullptr;
    // The head orientation, turned toward the view target while VIEW_TARGET_MODE is 1.
    quaternion<double> (*effective_head_orientation)() = nullptr;
    // The planetarium view's azimuth, latitude and view angle, degrees.
    float (*planetarium_azimuth)() = nullptr;
    float (*planetarium_latitude)() = nullptr;
    float (*planetarium_view_angle)() = nullptr;
    // Parsecs, world axes.
    vector3<double> (*object_position)(int object) = nullptr;
    // The look-at turns from the current camera toward scene objects a and b.
    std::pair<quaternion<double>, quaternion<double>> (*look_at_rotations)(int a, int b) = nullptr;
    // From q0 to q1 at t, with n extra whole turns.
    quaternion<double> (*slerp_with_extra_rotation)(const quaternion<double>& q0,
                                                    const quaternion<double>& q1, double t, int n) = nullptr;
    // Stored, recorded for the display machines and the selection flags refreshed.
    void (*set_view_change_orientation)(const quaternion<double>& q) = nullptr;
    // A frame-output step: frames first to last rendered along the transition from one state to the
    // next; the main loop advances the sequence when the last one is written.
    void (*start_frame_output)(int first, int last, const kvl_state_object& from,
                               const kvl_state_object& to) = nullptr;
    // The current landing site's key, its own longitude and latitude and the current ones (degrees);
    // false when there is none.
    bool (*landing_site)(std::string& key, vector2<double>& site, vector2<double>& current) = nullptr;
};
extern sequence_view_services sequence_view_calls;
