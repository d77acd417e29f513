#include "script/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] bool sequence_running() {
    return false;
}
[[gnu::weak]] bool sequence_advance() {
    return false;
}
[[gnu::weak]] void start_sequence_item() {}
[[gnu::weak]] void forget_running_sequence() {}
[[gnu::weak]] void stop_sequence() {}
[[gnu::weak]] void start_sequence(const std::string&) {}
[[gnu::weak]] bool sequence_in_transition_step() {
    return false;
}
[[gnu::weak]] void interpolate_state(const kvl_state_object&, const kvl_state_object&, float, float) {}
