#pragma once
// Commands issued by id in a plain call, from code outside a command set (the shell, the readers,
// the input handlers): each is executed through exec_guarded and, on a networked controller, sent to
// the display machines.
#include <string>
#include <vector>

#include "core/quaternion.h"

void exec_command_no_param(int command_id);
void exec_int_command(int command_id, int value);
void exec_float_command(int command_id, float value);
void exec_double_command(int command_id, double value);
void exec_string_command(int command_id, const std::string& argument);
void exec_string_list_command(int command_id, const std::vector<std::string>& items);
void exec_quaternion_command(int command_id, const quaternion<double>& value);
// The quaternion command's record for the display machines (controller only), not executed.
void archive_quaternion_command(int command_id, const quaternion<double>& value);
