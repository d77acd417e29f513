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
    std::set<std::string> selection;
    std::vector<std::pair<int, std::vector<std::string>>> string_list_commands;
    std::vector<std::pair<int, std::string>> string_commands;
    std::vector<std::string> spacecraft;  // what spacecraft_keys answers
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
inline void fake_insert_selection_key(const std::string& key) {
    recorded.selection.insert(key);
}
inline void fake_exec_string_list_command(int command_id, const std::vector<std::string>& items) {
    recorded.string_list_commands.emplace_back(command_id, items);
}
inline void fake_exec_string_command(int command_id, const std::string& argument) {
    recorded.string_commands.emplace_back(command_id, argument);
}
inline std::vector<std::string> fake_spacecraft_keys() {
    return recorded.spacecraft;
}

inline void install_service_fakes() {
    formats_calls.set_switch_bit = fake_set_switch_bit;
    formats_calls.set_dome_master_config = fake_set_dome_master_config;
    formats_calls.set_dome_projector_config = fake_set_dome_projector_config;
    formats_calls.set_ui_string = fake_set_ui_string;
    formats_calls.insert_selection_key = fake_insert_selection_key;
    formats_calls.exec_string_list_command = fake_exec_string_list_command;
    formats_calls.exec_string_command = fake_exec_string_command;
    formats_calls.spacecraft_keys = fake_spacecraft_keys;
}
