#pragma once
// A display machine's index among the display machines, as the controller assigned it when it
// connected: it picks this machine's entry from the per-machine lists the controller sends (the
// media paths). Any thread reads it.
#include <cstdint>

// A display machine is serving a controller connection; the waiting text shows while it is not.
bool controller_connected();
void set_controller_connected(bool connected);

// 0 until the controller has sent one.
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
