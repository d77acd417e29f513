#include "platform/display_connection.h"

#include <SDL_syswm.h>

#include "platform/window_internal.h"

int display_connection_fd() {
    if (!video_ready()) return -1;
    for (window_handle window : live_windows()) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window->sdl, &info)) continue;
        return info.subsystem == SDL_SYSWM_X11 ? ConnectionNumber(info.info.x11.display) : -1;
    }
    return -1;
}

void notice_lost_display() {
    // Reading what came finds a closed connection, which ends the process (x_errors.h); the events
    // read stay queued for the loop. With or without a window.
    if (video_ready()) SDL_PumpEvents();
}
