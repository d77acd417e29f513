/*
 * redraw_command picks the frame command, and request_redraw executes it through the shell's
 * command seam, invalidating the main window only when running stand-alone. Display machines get 0
 * and do neither.
 */
#include "app/redraw.h"

#include "app/main_window.h"
#include "app/shell_services.h"
#include "formats/command_ids.h"
#include "formats/settings.h"

int redraw_command() {
    if (current_machine_role() == machine_role::display_machine) return 0;
    // Low resolution only when both the setting and input_active() hold; with the setting on but
    // input idle, the result is COMMAND_FRAME.
    return global_settings.performance.enable_draw_low_res && shell_calls.input_active()
               ? COMMAND_LOW_RES_FRAME
               : COMMAND_FRAME;
}

void request_redraw() {
    const int command = redraw_command();
    if (command == 0) return;
    shell_calls.exec_command_no_param(command);
    if (!global_settings.network.network_mode) invalidate_window(main_window);
}

void request_low_res_frame() {
    shell_calls.exec_command_no_param(COMMAND_LOW_RES_FRAME);
}

void set_frame_requested(bool low_resolution) {
    low_res_drawing = low_resolution;
    frame_requested = true;
}

void request_frame() {
    shell_calls.exec_command_no_param(COMMAND_FRAME);
}
