#pragma once
// The controller's send of the queued records.

// When records are queued: sends them to every display machine and empties the queue, holding the
// send-queue lock throughout (send queue, then sockets).
void send_pending_archives();
