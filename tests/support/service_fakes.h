#pragma once
// Recording fakes of the calls that the settings and data readers make of the layers above them;
// install_service_fakes puts them into the seams.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/dome_config.h"
#include "formats/formats_services.h"

struct recorded_services {
    std::vector<std::pair<int, bool>> switch_bits;
    std::vector<dome_master_config> dome_masters;
    std::vector<dome_projector_config> dome_projectors;
    std::vector<std::pair<std::string, std::string>> ui_strings;  // set_ui_string calls
};

inline recorded_services recorded;

inline void fake_set_switch_bit(int switch_id, bool on) {
    recorded.switch_bits.emplace_back(switch_id, on);
}
inline void fake_set_dome_master_config(const dome_master_config& config) {
    recorded.dome_masters.push_back(config);
}
inline void fake_set_dome_projector_config(const dome_projector_config& config) {
    recorded.dome_projectors.push_back(config);
}
inline void fake_set_ui_string(std::string_view key, std::string_view text) {
    recorded.ui_strings.emplace_back(key, text);
}

inline void install_service_fakes() {
    formats_calls.set_switch_bit = fake_set_switch_bit;
    formats_calls.set_dome_master_config = fake_set_dome_master_config;
    formats_calls.set_dome_projector_config = fake_set_dome_projector_config;
    formats_calls.set_ui_string = fake_set_ui_string;
}
