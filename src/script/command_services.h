#pragma once
// What the value, list and no-parameter commands do beyond the command engine: the scale, targets,
// camera and landing of the scene model and the eye positions of the display. Those subsystems sit
// above this one, so the calls go through this table, bound at start-up (app/joints.cpp); a test
// replaces entries for its own duration with seam_guard (core/seam.h).
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"

struct command_effect_services {
    // Scene model.
    double (*current_scale)() = nullptr;
    void (*set_scale)(double scale) = nullptr;
    double (*object_view_distance)(int object) = nullptr;
    // The observer orientation of the scene state and its rotation matrix.
    void (*set_observer_orientation)(const quaternion<double>& orientation) = nullptr;
    void (*change_target)(int object) = nullptr;
    void (*start_view_target_change)(int object) = nullptr;
    void (*set_view_angle)(float degrees) = nullptr;
    // The planetarium view's direction, degrees, stored as given.
    void (*set_planetarium_azimuth)(float degrees) = nullptr;
    void (*set_planetarium_latitude)(float degrees) = nullptr;
    // The orientations of the camera model, stored as given (no record: the command writes its own).
    void (*set_head_orientation)(const quaternion<double>& q) = nullptr;
    void (*store_view_change_orientation)(const quaternion<double>& q) = nullptr;
    void (*store_base_orientation)(const quaternion<double>& q) = nullptr;
    // The current location moved to this longitude and latitude (degrees), its skylines chosen.
    void (*move_current_location)(float longitude, float latitude) = nullptr;
    void (*set_landing_site)(const std::string& key) = nullptr;
    void (*cmd_set_planetarium_view)(const std::vector<std::string>& items) = nullptr;
    // Main thread: the eye position of every scene of every display mode from the eye distance, and
    // the dome-master face meshes rebuilt.
    void (*update_eye_positions)() = nullptr;
    // What the no-parameter commands reach. The head orientation as stored, and the mouse's head spin.
    quaternion<double> (*head_orientation)() = nullptr;
    void (*stop_head_spin)() = nullptr;
    // Landing and take-off. Whether the target is a planet; its radius at the current ZOOM row's
    // magnification and its distance from the camera, both in metres.
    bool (*target_is_planet)() = nullptr;
    double (*target_radius_m)() = nullptr;
    double (*target_distance_m)() = nullptr;
    // Longitude and latitude (degrees) of the target's surface point below the camera.
    vector2<float> (*surface_point_below_camera)() = nullptr;
    // Degrees: the planet's pole seen from the camera orientation.
    float (*target_pole_angle)() = nullptr;
    // The camera orientation that looks at the landing location as the planetarium view does.
    quaternion<double> (*landing_view_orientation)() = nullptr;
    // Every satellite's distance factor for the landed view (1) or the current ZOOM row.
    void (*set_satellite_distance_factors)(bool landed) = nullptr;
    // Body orientations and positions brought up to the present time, forcibly, with orbit samples.
    void (*bring_positions_up_to_date)() = nullptr;
};

extern command_effect_services command_effect_calls;
