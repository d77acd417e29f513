#pragma once
// The sync queue: the records that the controller sends to the display machines after each loop
// pass. Every call takes send_queue_lock() for itself, so a record goes in whole while other threads
// append theirs; a caller that needs the queue unchanged across several calls holds the lock around
// them (send queue, then sockets).
#include <cstdint>
#include <vector>

#include "formats/archive.h"

bool send_queue_empty();
// One record appended, on a networked controller only: nothing else sends the queue.
void append_to_send_queue(const kvl_archive& record);
void append_to_send_queue(const std::vector<uint8_t>& record);
// The queued bytes in order; the queue is left empty.
std::vector<uint8_t> take_send_queue();
