#pragma once
// The bodies' tabulated trajectories, which solar reads and keeps for the position code; app/joints.cpp
// binds it. Until they are loaded none answers.
#include "core/vector.h"

struct body_services {
    // The scene position on body i's tabulated trajectory; false unless it is loaded and covers JD.
    bool (*trajectory_point)(int body, double jd, vector3<double>& point) = nullptr;
};

extern body_services solar_body_services;
