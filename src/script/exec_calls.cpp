/*
 * Builds a kvl_command from each call's id and value and hands it to exec_guarded. Callers outside
 * a command set therefore need neither the command type nor the guard. The archive form builds the
 * same command but only calls add_archive on it.
 */
#include "script/exec_calls.h"

#include "script/command.h"

void exec_command_no_param(int command_id) {
    exec_guarded(kvl_command_no_param(command_id));
}

void exec_int_command(int command_id, int value) {
    exec_guarded(kvl_command<int>(command_id, value));
}

void exec_float_command(int command_id, float value) {
    exec_guarded(kvl_command<float>(command_id, value));
}

void exec_double_command(int command_id, double value) {
    exec_guarded(kvl_command<double>(command_id, value));
}

void exec_string_command(int command_id, const std::string& argument) {
    exec_guarded(kvl_command<std::string>(command_id, argument));
}

void exec_string_list_command(int command_id, const std::vector<std::string>& items) {
    exec_guarded(kvl_command<std::vector<std::string>>(command_id, items));
}

void exec_quaternion_command(int command_id, const quaternion<double>& value) {
    exec_guarded(kvl_command<quaternion<double>>(command_id, value));
}

// Same command as exec_quaternion_command, but exec_guarded is never called, so only the record is
// made.
void archive_quaternion_command(int command_id, const quaternion<double>& value) {
    kvl_command<quaternion<double>>(command_id, value).add_archive();
}
