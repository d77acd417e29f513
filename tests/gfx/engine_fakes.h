#pragma once
// Stand-ins for the command engine as the language tests need it: a mode array that takes a value
// the way the mode check does, SetStrings applied at once, and int commands recorded.
#include <utility>
#include <vector>

struct engine_fake_state {
    int modes[19] = {};
    std::vector<std::pair<int, int>> int_commands;  // id, value
};

extern engine_fake_state engine_fake;
