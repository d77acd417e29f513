/*
 * Gives input events the X server's time on the X11 driver and SDL's own timestamp elsewhere.
 * start_input_times must run after video starts, so that the driver name is known and
 * window-system events are switched on. note_event_time must see every event, in order, before
 * input_time_of is asked about the SDL events that follow.
 */
#include "platform/input_time.h"

#include <SDL_syswm.h>

namespace {

bool display_times = false;
// The time of the last X input event; the SDL events made of it follow it.
uint32_t last_display_time = 0;

bool time_of_x_event(const XEvent& x, uint32_t& time) {
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
        time = uint32_t(x.xbutton.time);
        return true;
    case MotionNotify:
        time = uint32_t(x.xmotion.time);
        return true;
    case KeyPress:
    case KeyRelease:
        time = uint32_t(x.xkey.time);
        return true;
    case EnterNotify:
    case LeaveNotify:
        time = uint32_t(x.xcrossing.time);
        return true;
    default:
        return false;
    }
}

}  // namespace

void start_input_times() {
    display_times = SDL_GetCurrentVideoDriver() && SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    // SDL drops window-system events unless they are enabled, and only X11 gets them here.
    if (display_times) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void note_event_time(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    uint32_t time = 0;
    if (time_of_x_event(e.syswm.msg->msg.x11.event, time)) last_display_time = time;
}

uint32_t input_time_of(const SDL_Event& e) {
    // X times are server milliseconds, a different clock from SDL's ticks, so the two kinds of
    // time should not be mixed.
    return display_times ? last_display_time : e.common.timestamp;
}
