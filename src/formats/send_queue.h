#pragma once
// The queue of records the controller sends to the display machines; the caller holds
// send_queue_lock().
#include <cstdint>
#include <vector>

bool send_queue_empty();
// One archive record appended to the send queue.
void append_to_send_queue(const std::vector<uint8_t>& record);
