#include "net/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void network_startup() {}
[[gnu::weak]] void flush_send_queue() {}
[[gnu::weak]] void network_reset() {}
[[gnu::weak]] void exit_all_machines() {}
