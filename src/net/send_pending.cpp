/*
 * Flushes the controller's queued records under the send-queue lock, doing nothing when none wait.
 */
#include "net/send_pending.h"

#include <mutex>

#include "formats/locks.h"
#include "formats/send_queue.h"
#include "net/display_connections.h"

void send_pending_archives() {
    const std::lock_guard lock(send_queue_lock());
    if (!send_queue_empty()) flush_send_queue();
}
