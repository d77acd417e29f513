#pragma once
// A command built from a row of the script command table and the value that the row's argument
// denotes, ready to be held by a command set, a sequence or a menu. The text is read elsewhere;
// this is where the parameter type decides which command the value makes.
//
// Values by parameter type: 0 none; 1 std::string; 2 std::vector<std::string>; 3
// std::vector<kvl_prm_pair>; 6 int; 8 float; 10 double; 11 vector2<float>; 12 vector2<double>; 14
// vector3<double>; 15 quaternion<double>; 16 mode_option; 17 kvl_time_prm (COMMAND_SET_TIME_OF_DAY); 18
// kvl_date_prm (COMMAND_SET_DATE); 20 int, the keyword's value; 21 and 22 int, the object's index; 23 double,
// a JD(TT) (COMMAND_SET_TIME); 24 double, a scale; 25 double, a JD in UT (COMMAND_SET_TIME with its JD(TT));
// 26 to 37 and 39 int, the value of the type's mode. A value of another type, or a parameter type without a
// value (4, 5, 7, 9, 13, 19, 27, 38, above 39), throws std::invalid_argument with an empty message.
#include <memory>

#include "script/command.h"
#include "script/command_table.h"

std::shared_ptr<kvl_command_base> build_command(const command_bind& row);
// in_sequence: inside a sequence block, ChangeTarget and ChangeViewTarget set their mode at once
// instead of starting the animated change.
template <class T>
std::shared_ptr<kvl_command_base> build_command(const command_bind& row, const T& value,
                                                bool in_sequence = false);
