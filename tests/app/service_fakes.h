#pragma once
// Recording stand-ins for the services of later subsystems that the app readers call.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dome_config.h"

// A command with a number issued through the command engine.
struct issued_command {
    char type;  // 'i' int, 'f' float, 'd' double
    int id;
    double value;
    bool operator==(const issued_command&) const = default;
};

struct recorded_services {
    std::vector<std::pair<int, bool>> switch_bits;
    std::vector<dome_master_config> dome_masters;
    std::vector<dome_projector_config> dome_projectors;
    std::vector<std::pair<std::string, std::string>> ui_strings;  // set_ui_string calls
    std::set<std::string> selection;
    std::vector<std::pair<int, std::vector<std::string>>> string_list_commands;
    std::vector<std::pair<int, std::string>> string_commands;
    std::vector<std::vector<uint8_t>> sent_records;
    std::vector<std::string> spacecraft;  // what spacecraft_keys answers
    std::vector<issued_command> commands;
    // The scene model's scales and what was asked of them.
    double scale = 1, previous_scale = 1;
    double view_distance = 0;  // what object_view_distance answers
    std::vector<std::string> scale_calls;
};

extern recorded_services recorded;
