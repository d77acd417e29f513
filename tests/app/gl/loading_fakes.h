#pragma once
// What the start-up loading asks of the shell after its loaders, recorded with the splash window's
// loading line at the time of the call.
#include <string>
#include <vector>

extern std::vector<std::string> loading_calls;

// Puts the fakes into the seams (done around every test; a process of its own may call it once).
void install_loading_fakes();
