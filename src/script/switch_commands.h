#pragma once
// The switch commands "SwitchOn" (9), "SwitchOff" (10), "SwitchToggle" (11) and "SwitchSet" (12):
// names (or key-group names) resolved to switch ids; for each id in order the bit changes, the whole
// array goes to the display machines (COMMAND_SET_SWITCH_BITS) and, for a star-label switch, the star labels
// are rebuilt (COMMAND_STAR_LABELS). The switch command itself writes no record: the array carries its
// effect. Also "CopyKeyGroup" (COMMAND_COPY_KEY_GROUP), which the switch and selection commands share, and
// COMMAND_SET_SWITCH_BITS.
#include <string>
#include <vector>

// One switch as the commands set it: the bit, the broadcast and the star-label rebuild.
void set_switch_and_send(int switch_id, bool on);
void switch_on_command(const std::vector<std::string>& names);
void switch_off_command(const std::vector<std::string>& names);
// Every resolved switch set to the opposite of the first one's state, read once.
void switch_toggle_command(const std::vector<std::string>& names);
// Every bit cleared first (without a broadcast of its own), then the named ones set.
void switch_set_command(const std::vector<std::string>& names);
// COMMAND_SET_SWITCH_BITS: the array as a display machine receives it; any length but 12 changes nothing.
void switch_bits_command(const std::vector<char>& bytes);
// Source and destination: the user group of the destination becomes a copy of the source. A
// missing source changes nothing and is reported on stderr; any other count of names does nothing.
void copy_key_group_command(const std::vector<std::string>& names);
