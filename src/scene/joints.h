#pragma once
// What the rest of the system calls of the scene model (frame state, scale, navigation, locations).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>

#include "core/quaternion.h"

// The scene model's state of one frame (time, modes, camera), handed to the drawing services.
struct frame_parameters;

// Scene model: the frame's state, body positions recomputed first when the time moved.
const frame_parameters* current_scene_state();
// The observer orientation of the global scene state, normalised.
void set_observer_orientation(const quaternion<double>& orientation);
// The view scale now and in the previous frame.
double current_scale();
double previous_scale();
// The scale set at once; the set-scale command (42), which also reaches the display machines.
void set_scale(double scale);
void set_scale_command(double scale);
// No scale preset is selected any more.
void clear_scale_preset();
// The distance from which an object is viewed whole.
double object_view_distance(int object);
// Solar-system bodies, surfaces and atmospheres.
void set_current_location();
void reset_view_target();
void landing_takeoff();
// Scene model.
void init_fixed_view_point();
// Scene model: the scale the set-scale command set, which places direction labels in the space view.
double display_scale();
// Program start.
// One JSON location file read into the landing-site list.
void load_location_file(const std::string& path, const std::string& lang_id);
// The landing site of that key made current.
void set_landing_site(const std::string& key);
