#pragma once
// Recording stand-ins for the services of later subsystems that the app readers call.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dome_config.h"

struct recorded_services {
    std::vector<std::pair<int, bool>> switch_bits;
    std::vector<int> display_modes;
    std::vector<dome_master_config> dome_masters;
    std::vector<dome_projector_config> dome_projectors;
    std::vector<std::pair<std::string, std::string>> ui_strings;  // set_ui_string calls
    std::set<std::string> selection;
    std::vector<std::pair<int, std::vector<std::string>>> string_list_commands;
    std::vector<std::pair<int, std::string>> string_commands;
    std::vector<std::vector<uint8_t>> sent_records;
    std::vector<std::string> spacecraft;  // what spacecraft_keys answers
};

extern recorded_services recorded;
