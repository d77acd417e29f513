#pragma once
// What the shell keeps of the network synchronisation: whether the machines are ready, and a display
// machine's index among the display machines.
#include <atomic>
#include <cstdint>

// Set when the controller has signalled that every machine is ready (on the controller: once it
// has); any thread.
bool network_ready();
void set_network_ready();
void clear_network_ready();
// Sleeps 10 ms at a time until the flag is set.
void wait_until_network_ready();

// A display machine's index as the controller assigned it; 0 until then.
int own_display_index();
void set_own_display_index(int index);

// The indexed-value record the controller sends: sub-type 0 carries the receiving machine's index.
struct indexed_value_record {
    uint8_t sub_type = 0;
    uint8_t reserved[3] = {};
    int32_t value = 0;
};
// The index taken from a record of sub-type 0 when it names one of the display machines a
// controller can drive; any other record changes nothing. False when nothing was taken.
bool set_own_index_from_record(const indexed_value_record& record);

// 1 connects the machines again, 2 tells every machine to quit; anything else does nothing.
void network_action(int action);
