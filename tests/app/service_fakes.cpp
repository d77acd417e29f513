#include "service_fakes.h"

#include "app/services.h"

recorded_services recorded;

void set_switch_bit(int switch_id, bool on) {
    recorded.switch_bits.emplace_back(switch_id, on);
}
void set_dome_master_config(const dome_master_config& config) {
    recorded.dome_masters.push_back(config);
}
void set_dome_projector_config(const dome_projector_config& config) {
    recorded.dome_projectors.push_back(config);
}
void set_ui_string(std::string_view key, std::string_view text) {
    recorded.ui_strings.emplace_back(key, text);
}
void insert_selection_key(const std::string& key) {
    recorded.selection.insert(key);
}
void exec_string_list_command(int command_id, const std::vector<std::string>& items) {
    recorded.string_list_commands.emplace_back(command_id, items);
}
void exec_string_command(int command_id, const std::string& argument) {
    recorded.string_commands.emplace_back(command_id, argument);
}
void append_to_send_queue(const std::vector<uint8_t>& record) {
    recorded.sent_records.push_back(record);
}
std::vector<std::string> spacecraft_keys() {
    return recorded.spacecraft;
}

void exec_int_command(int command_id, int value) {
    recorded.commands.push_back({'i', command_id, double(value)});
}
void exec_float_command(int command_id, float value) {
    recorded.commands.push_back({'f', command_id, value});
}
void exec_double_command(int command_id, double value) {
    recorded.commands.push_back({'d', command_id, value});
}
bool is_selected(const std::string& key) {
    return recorded.selection.count(key) != 0;
}

double current_scale() {
    return recorded.scale;
}
double previous_scale() {
    return recorded.previous_scale;
}
void set_scale(double scale) {
    recorded.scale_calls.push_back("set_scale " + std::to_string(scale));
}
void set_scale_command(double scale) {
    recorded.scale_calls.push_back("set_scale_command " + std::to_string(scale));
}
void clear_scale_preset() {
    recorded.scale_calls.push_back("clear_scale_preset");
}
double object_view_distance(int object) {
    recorded.scale_calls.push_back("object_view_distance " + std::to_string(object));
    return recorded.view_distance;
}
