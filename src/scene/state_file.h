#pragma once
// The current view saved as a command-definition file holding the one set "STATE": main mode,
// scale or view angle, local date and time, orientations, the modes away from their defaults, the
// switches that are on, the target and view target and, in the planetarium, the landing site; a
// comment line ends it, by which the reader tells a whole file from one cut short between two lines.
// Loading the file (load_state_file) runs the set and brings the view back.
#include <string>

inline constexpr char STATE_FILE_VERSION[] = "1.7.4";

// The file at `path` replaced whole or not at all; false, with a line on stderr naming the file and
// the reason, when it could not be written (the old file then stays as it was).
bool write_state_file(const std::string& path);
// The first of "state.kvd", "state_0.kvd", "state_1.kvd" ... that no file holds, in the current
// directory.
std::string quick_save_name();
// The state written under quick_save_name(); never over an existing file. False when it fails.
bool quick_save_state();
// The keyword of a mode's value: the mode's own table, else the general keywords; the first entry
// with that value. std::invalid_argument when there is none.
std::string mode_value_name(int mode, int value);
// The key of a scene object; "" for an index outside the table.
std::string object_key_of_id(int index);
