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
    // Solar-system bodies, surfaces and atmospheres.
    void (*set_current_location)() = nullptr;
    void (*free_emission_map)() = nullptr;
    // Stars, galaxy and deep sky.
    void (*free_galaxy_sky_mesh)() = nullptr;
    // Interaction: program start, menu bar, input.
    void (*init_joystick_defaults)() = nullptr;
    void (*start_program)() = nullptr;
    void (*build_menu_bar)() = nullptr;
    void (*show_menu_bar)(window_handle window, bool shown) = nullptr;
    // The height of the menu bar's strip at the top of the window while it is shown, else 0.
    int (*menu_bar_height)() = nullptr;
    void (*destroy_menus)() = nullptr;
    // The periodic input tick, on the timer thread.
    void (*timer_tick)() = nullptr;
    void (*setup_windows_and_scenes)(bool network_mode) = nullptr;
    window_rect (*draw_window_rect)(int draw_window) = nullptr;
    void (*resize_draw_window)(int draw_window, int width, int height) = nullptr;
    void (*video_release)() = nullptr;
    // Network synchronisation; the caller of the send-queue functions holds send_queue_lock().
    void (*network_startup)() = nullptr;
    bool (*send_queue_empty)() = nullptr;
    // Sends the queued records to every display machine and empties the queue.
    void (*flush_send_queue)() = nullptr;
};

// Bound to the owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h).
extern shell_services shell_calls;
