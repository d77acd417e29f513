#pragma once
// A command as a script would write it, "Name(value)", for the lines that report it: the name of
// the script command of that id whose argument is read as the value's own type (else the first of
// that id, else "command N"), the value printed safely.
#include <string>

#include "script/command_types.h"

template <class T>
std::string command_text(int id, const T& value);
// The name alone.
std::string command_name_of(int id, int param_type);
