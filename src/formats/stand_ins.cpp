#include "formats/send_queue.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] bool send_queue_empty() {
    return true;
}
[[gnu::weak]] void append_to_send_queue(const std::vector<uint8_t>&) {}
