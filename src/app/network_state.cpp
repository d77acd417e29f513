#include "app/network_state.h"

#include <chrono>
#include <thread>

#include "app/shell_services.h"

namespace {

std::atomic<bool> ready_flag{false};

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

void network_action(int action) {
    if (action == 1)
        shell_calls.network_reset();
    else if (action == 2)
        shell_calls.exit_all_machines();
}
