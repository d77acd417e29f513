#pragma once
// Fakes of the command engine as the language tests need it: SetStrings applied at once and int
// commands recorded. A fresh state puts every slot of the mode array back to 0.
#include <utility>
#include <vector>

#include "formats/modes.h"

struct cleared_modes {
    cleared_modes() {
        for (auto& mode : mode_array) mode = 0;
    }
};

struct engine_fake_state {
    cleared_modes modes;
    std::vector<std::pair<int, int>> int_commands;  // id, value
};

extern engine_fake_state engine_fake;
