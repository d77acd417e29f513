#pragma once
// The start-up loading: every catalogue, trajectory, model and map read once, in a fixed order,
// before the main window exists. Each stage first names itself on the splash window. Main thread.
#include <string>

// Runs the stages. 0 when a catalogue of minor bodies is missing: the loading stops there and what
// follows it (stars, galaxies, maps, topography, spacecraft, scale lines) is not loaded. Otherwise
// what the quasar loader returned.
int load_all_data();
// The loading, then the observer orientation reset and the current time applied again, so that
// positions and rotations are computed with the loaded data.
void load_data_and_set_time();

// The ephemeris read from the file at `path` into the global one; 0 when it does not open.
int load_cf96_file(const std::string& path);
