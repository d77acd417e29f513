#include "script/redraw.h"

#include "formats/command_ids.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "platform/messages.h"
#include "script/exec_calls.h"

// These two: set by the frame commands on any thread, taken by the main thread's network loop; atomics.
std::atomic<bool> frame_requested{false};
std::atomic<bool> low_res_drawing{false};
// Written by the input timer thread, read by any thread; atomic.
std::atomic<bool> input_active_now{false};

int redraw_command() {
    if (current_machine_role() == machine_role::display_machine) return 0;
    return global_settings.performance.enable_draw_low_res && input_active_now ? COMMAND_LOW_RES_FRAME
                                                                               : COMMAND_FRAME;
}

void request_redraw() {
    const int command = redraw_command();
    if (command == 0) return;
    exec_command_no_param(command);
    if (!global_settings.network.network_mode) invalidate_window(main_window);
}

void set_frame_requested(bool low_resolution) {
    low_res_drawing = low_resolution;
    frame_requested = true;
}
