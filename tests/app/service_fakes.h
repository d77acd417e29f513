#pragma once
// Recording stand-ins for the services of later subsystems that the settings and the colour table call.
#include <vector>

#include "app/dome_config.h"

struct recorded_services {
    struct window_rect {
        int x, y, width, height;
    };
    std::vector<window_rect> window_rects;
    std::vector<std::pair<int, bool>> switch_bits;
    std::vector<int> display_modes;
    std::vector<dome_master_config> dome_masters;
    std::vector<dome_projector_config> dome_projectors;
};

extern recorded_services recorded;
