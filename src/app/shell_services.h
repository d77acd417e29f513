#pragma once
// What the application shell calls of the subsystems below it.

#include <cstdint>
#include <string>

#include "core/quaternion.h"
#include "platform/window.h"

// The scene model's state of one frame (time, modes, camera), handed to the drawing services.
struct frame_parameters;
struct thread_pool_work;

struct shell_services {
    // Network synchronisation; the caller of the send-queue functions holds send_queue_lock().
    void (*network_startup)() = nullptr;
    bool (*send_queue_empty)() = nullptr;
    // Sends the queued records to every display machine and empties the queue.
    void (*flush_send_queue)() = nullptr;
};

// Bound to the owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h).
extern shell_services shell_calls;
