#include "formats/display_index.h"

#include <atomic>

#include "formats/server_list.h"

namespace {

// Written by the listener thread (index record, controller connection), read by the main thread; atomics.
std::atomic<int> own_index{0};
std::atomic<bool> connected{false};

}  // namespace

bool controller_connected() {
    return connected;
}

void set_controller_connected(bool value) {
    connected = value;
}

int own_display_index() {
    return own_index;
}

void set_own_display_index(int index) {
    own_index = index;
}

bool set_own_index_from_record(const indexed_value_record& record) {
    // The index picks this machine's entry from lists the controller sends: it must fit them.
    if (record.sub_type != 0 || record.value < 0 || record.value >= SERVER_LIST_SIZE) return false;
    own_index = record.value;
    return true;
}
