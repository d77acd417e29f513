#pragma once
// What a sequence transition can move, as one value: sequences compute from it, before anything is
// executed, where each step's commands will leave the view.
#include "core/quaternion.h"

struct kvl_state_object {
    double time = 0;           // JD(TT)
    int time_step = 0;         // TIME_STEP value
    int target = 0;            // scene-object index
    int view_target = 0;       // the effective view target
    int view_target_mode = 0;  // VIEW_TARGET_MODE value
    quaternion<double> orientation;
    double scale = 1;
    float planetarium_azimuth = 180;  // degrees
    float planetarium_latitude = 18;
    float planetarium_view_angle = 45;
    quaternion<double> head_orientation;
    float acceleration_time = 1;  // seconds
    float deceleration_time = 1;
    int extra_rotations = 0;  // whole extra turns of the orientation blend
    int extra_head_rotations = 0;

    bool operator==(const kvl_state_object&) const = default;
};
