#include "app/network_state.h"

#include <chrono>
#include <thread>

#include "app/shell_services.h"
#include "formats/server_list.h"

namespace {

std::atomic<bool> ready_flag{false};
std::atomic<int> own_index{0};

}  // namespace

bool network_ready() {
    return ready_flag;
}
void set_network_ready() {
    ready_flag = true;
}
void clear_network_ready() {
    ready_flag = false;
}
void wait_until_network_ready() {
    while (!ready_flag) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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

void network_action(int action) {
    if (action == 1)
        shell_calls.network_reset();
    else if (action == 2)
        shell_calls.exit_all_machines();
}
