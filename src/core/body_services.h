#pragma once
// What the position code reads of the solar-system bodies, whose records and tables belong to
// solar; app/joints.cpp binds it. Until the bodies are loaded no trajectory answers, a planet has no
// rotation entry (its pole frame is the ecliptic) and there are no satellites.
#include "core/vector.h"

struct satellite_orbit;

struct body_services {
    // The scene position on body i's tabulated trajectory; false unless it is loaded and covers JD.
    bool (*trajectory_point)(int body, double jd, vector3<double>& point) = nullptr;
    // The index of body i's entry in the body-rotation table; -1 for none.
    int (*planet_rotation_index)(int body) = nullptr;
    // The satellite table in its order.
    int (*satellite_count)() = nullptr;
    satellite_orbit* (*satellite)(int k) = nullptr;
};

extern body_services solar_body_services;
