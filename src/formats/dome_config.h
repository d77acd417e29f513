#pragma once
// The dome-master and dome-projector records. The display layout keeps the default records and
// copies them into its scenes; the settings may replace them at start-up. Angles in degrees, the
// offsets in the length unit of the dome radius.

struct dome_master_config {
    int mesh_count = 30;
    int distortion_map_size = 128;
    float dome_radius = 500;
    float elevation_angle = 30;
    float planetarium_elevation_angle = 30;
    float viewpoint_x = 0, viewpoint_y = 0, viewpoint_z = 0;  // set from the scene's eye position
    float camera_rotation_angle = 0;
};

struct dome_projector_config {
    float offset_x = 0, offset_y = 0, offset_z = 0;
    float elevation_angle = 90;
    float azimuth = 0;
    float slue = 0;
    float view_angle = 180;
    float shift_x = 0, shift_y = 0;
};

// Turns the projector toward the dome point at `elevation` and `azimuth` (degrees) on a dome of
// radius `dome_radius`; the slue turns with the azimuth.
void aim_projector_at_dome_point(dome_projector_config& projector, float dome_radius, float elevation,
                                 float azimuth);
