#pragma once
// The check every change of a mode passes: a value inside the mode's count, or inside the table that
// bounds it (the scene objects, the programs, the languages).

// Whether `value` may be stored in `mode`; stores nothing. Never for the value the mode holds.
bool check_mode_value(int mode, int value);
// Stores the value when the check accepts it.
bool set_mode_if_valid(int mode, int value);
