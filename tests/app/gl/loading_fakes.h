#pragma once
// Recording stand-ins for the loaders of the start-up loading. Each call is kept with its argument
// (a file name below the data directory, the data directory itself, or the first line of an open
// file) and the splash window's loading line at the time of the call.
#include <string>
#include <vector>

extern std::vector<std::string> loading_calls;

// Puts the fakes into the seams (done around every test; a process of its own may call it once).
void install_loading_fakes();
