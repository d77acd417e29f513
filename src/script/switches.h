#pragma once
// The display switches as one bit array: switch i is bit (i mod 8) of byte (i div 8), 96 bits of which
// ids 0 to 94 have names. Every drawing routine reads it on every thread without a lock, so each byte
// is an atomic of its own; a change writes one whole byte.
#include <vector>

inline constexpr int SWITCH_BYTES = 12;

bool is_switch_on(int switch_id);
// One bit and nothing else: no broadcast, no label rebuild. An id outside the array does nothing.
void set_switch_bit(int switch_id, bool on);
void toggle_switch_bit(int switch_id);
// All 96 bits off.
void clear_all_switches();
// The array as the byte vector of COMMAND_SET_SWITCH_BITS.
std::vector<char> switch_bytes();
// The array replaced by a received one; any length but 12 bytes changes nothing.
void replace_switch_bytes(const std::vector<char>& bytes);

// STAR_NAME, STAR_SELECT, STAR_BAYER, STAR_FRAMSTEED and STAR_HIP: their change rebuilds the star
// labels (COMMAND_STAR_LABELS).
bool is_star_label_switch(int switch_id);
// Whether any of those five is on.
bool any_star_label_switch_on();
// On a networked controller the whole array goes out as COMMAND_SET_SWITCH_BITS; elsewhere nothing.
void broadcast_switch_bits();
