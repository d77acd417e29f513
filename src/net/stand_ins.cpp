#include "net/joints.h"

#include "formats/send_queue.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void network_startup() {}
// No display machine is connected yet: the records are dropped, so that the queue does not grow.
[[gnu::weak]] void flush_send_queue() {
    take_send_queue();
}
[[gnu::weak]] void network_reset() {}
[[gnu::weak]] void exit_all_machines() {}
[[gnu::weak]] void archive_programs_and_locations() {}
[[gnu::weak]] void queue_program_snapshots() {}
[[gnu::weak]] void archive_places() {}
[[gnu::weak]] void archive_asterisms() {}
