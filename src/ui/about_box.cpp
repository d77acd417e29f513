/*
 * Opens the modal about box, whose draw callback lists the title, whether a joystick is present,
 * the processor count, the SSE and FBO flags and the OpenGL version string each frame, and stays
 * open until OK or Enter.
 */
#include <string>

#include "formats/version.h"
#include "gfx/gl_context_setup.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "platform/gamepad.h"
#include "platform/system.h"
#include "ui/dialogs.h"

namespace {

bool processor_has_sse() {
#if defined(__x86_64__) || defined(__i386__)
    // Only x86 builds query the CPU; everywhere else SSE is reported absent.
    return __builtin_cpu_supports("sse");
#else
    return false;
#endif
}

std::string extensions_line() {
    std::string line = ui_text("DLG_ABOUT_EXTENSIONS") + "   ";
    if (processor_has_sse()) line += "SSE  ";
    if (fbo_supported) line += "FBO  ";
    return line;
}

bool draw_about_box() {
    dialog_text(version_title.empty() ? std::string(product_name) : version_title);
    // A blank text keeps the same line count when there is no joystick.
    dialog_text(joystick_available() ? ui_text("DLG_ABOUT_JOYSTICK") : " ");
    dialog_text(format_ui_text(ui_text("DLG_ABOUT_CPU_FMT"), {(long long)processor_count()}));
    dialog_text(extensions_line());
    dialog_text(format_ui_text(ui_text("DLG_ABOUT_OPENGL_FMT"), {std::string_view(gl_version_string)}));
    dialog_separator();
    // True while neither the OK button nor Enter has been used.
    return !(dialog_button(ui_text("DLG_ABOUT_OK"), 80) || dialog_enter_pressed());
}

}  // namespace

void open_about_box() {
    open_dialog({.title = {},
                 .current_title = [] { return ui_text("DLG_ABOUT_TITLE"); },
                 .modal = true,
                 .width = 0,
                 .draw = draw_about_box,
                 .cancel = {}});
    redraw_after_dialog();
}
