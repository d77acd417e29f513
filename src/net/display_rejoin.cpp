#include "net/display_rejoin.h"

#include "formats/send_queue.h"
#include "net/display_connections.h"
#include "net/state_dump.h"

void welcome_returning_display_machines() {
    const std::vector<size_t> joining = joining_display_machines();
    if (joining.empty()) return;
    // The state read next already holds what these records do: they go to the others only.
    if (!send_queue_empty()) flush_send_queue();
    const std::vector<uint8_t> bytes = archive_copy_bytes(opening_archive());
    for (size_t i : joining) send_opening(i, bytes);
}
