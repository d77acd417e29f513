#pragma once
// What the rest of the system calls of the scene model (frame state, scale, navigation, locations).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>

#include "core/quaternion.h"

// The set-scale command (42), which also reaches the display machines.
void set_scale_command(double scale);
// No scale preset is selected any more.
void clear_scale_preset();
// Solar-system bodies, surfaces and atmospheres.
void set_current_location();
void reset_view_target();
void landing_takeoff();
// Scene model.
void init_fixed_view_point();
// Program start.
// One JSON location file read into the landing-site list.
void load_location_file(const std::string& path, const std::string& lang_id);
// The landing site of that key made current.
void set_landing_site(const std::string& key);
