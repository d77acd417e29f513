#pragma once
// The platform's facts of the host for the files that also see the settings: those keep theirs in
// globals named computer_name and user_language_code, which one file cannot see next to the
// platform's functions of the same names.
#include <string>

std::string host_computer_name();
std::string host_language_code();
int host_processor_count();
// Lowers the nice value as far as this user may (never real-time scheduling).
void raise_host_priority();
