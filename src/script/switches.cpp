/*
 * Holds the display switches in an array of atomic bytes and changes single bits with atomic or,
 * and and xor, so a concurrent change to another bit in the same byte is not lost. Clearing,
 * copying out and replacing go byte by byte and are not one atomic step. broadcast_switch_bits
 * sends the copied-out bytes, which switch_bits_command feeds to replace_switch_bytes on the
 * receiving side.
 */
#include "script/switches.h"

#include <atomic>
#include <cstdint>

#include "formats/command_ids.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "script/command.h"

namespace {

// Written by commands on the main, input-timer and listener threads; each byte an atomic.
std::atomic<uint8_t> switch_array[SWITCH_BYTES];

// Every bit routine checks the id here first, so the division and the shift below only ever see
// ids 0 to 95.
bool in_array(int switch_id) {
    return switch_id >= 0 && switch_id < SWITCH_BYTES * 8;
}

// Example: id 13 lies in byte 13 / 8 = 1, and its mask is 1 << 5 = 0x20.
uint8_t bit_of(int switch_id) {
    return uint8_t(1u << (switch_id % 8));
}

constexpr int star_label_switches[] = {SWITCH_STAR_NAME, SWITCH_STAR_SELECT, SWITCH_STAR_BAYER,
                                       SWITCH_STAR_FRAMSTEED, SWITCH_STAR_HIP};

}  // namespace

bool is_switch_on(int switch_id) {
    return in_array(switch_id) && (switch_array[switch_id / 8].load() & bit_of(switch_id)) != 0;
}

void set_switch_bit(int switch_id, bool on) {
    if (!in_array(switch_id)) return;
    if (on)
        switch_array[switch_id / 8].fetch_or(bit_of(switch_id));
    else
        switch_array[switch_id / 8].fetch_and(uint8_t(~bit_of(switch_id)));
}

void toggle_switch_bit(int switch_id) {
    if (in_array(switch_id)) switch_array[switch_id / 8].fetch_xor(bit_of(switch_id));
}

void clear_all_switches() {
    for (auto& byte : switch_array) byte = 0;
}

std::vector<char> switch_bytes() {
    std::vector<char> bytes;
    // Each byte is loaded on its own, so a change made during the copy may show in some bytes and
    // not in others.
    for (const auto& byte : switch_array) bytes.push_back(char(byte.load()));
    return bytes;
}

void replace_switch_bytes(const std::vector<char>& bytes) {
    // The size check comes first, so an array of the wrong length leaves every byte as it was.
    if (bytes.size() != SWITCH_BYTES) return;
    for (int i = 0; i < SWITCH_BYTES; ++i) switch_array[i] = uint8_t(bytes[size_t(i)]);
}

bool is_star_label_switch(int switch_id) {
    for (int id : star_label_switches)
        if (id == switch_id) return true;
    return false;
}

bool any_star_label_switch_on() {
    for (int id : star_label_switches)
        if (is_switch_on(id)) return true;
    return false;
}

void broadcast_switch_bits() {
    // Only the controller role sends the array; on any other role this does nothing.
    if (current_machine_role() != machine_role::controller) return;
    exec_command(COMMAND_SET_SWITCH_BITS, switch_bytes());
}
