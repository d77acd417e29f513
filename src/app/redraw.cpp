#include "app/redraw.h"

#include "app/main_window.h"
#include "app/services.h"
#include "app/settings.h"

int redraw_command() {
    if (current_machine_role() == machine_role::display_machine) return 0;
    return global_settings.performance.enable_draw_low_res && input_active() ? COMMAND_LOW_RES_FRAME
                                                                             : COMMAND_FRAME;
}

void request_redraw() {
    const int command = redraw_command();
    if (command == 0) return;
    exec_command_no_param(command);
    if (!global_settings.network.network_mode) invalidate_window(main_window);
}

void request_low_res_frame() {
    exec_command_no_param(COMMAND_LOW_RES_FRAME);
}

void request_frame() {
    exec_command_no_param(COMMAND_FRAME);
}
