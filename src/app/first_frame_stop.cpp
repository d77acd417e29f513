/*
 * Stops the process with SIGSTOP when the variable holds any non-empty value; an empty value
 * counts as unset.
 */
#include "app/first_frame_stop.h"

#include <csignal>
#include <cstdlib>

void stop_after_first_frame_if_asked() {
    const char* value = std::getenv(STOP_AFTER_FIRST_FRAME_VARIABLE);
    if (value && *value) std::raise(SIGSTOP);
}
