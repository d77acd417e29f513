#pragma once
// When each input happened, as Win32 stamps its input messages: a program that takes its input late
// (a long frame) still sees how far apart the inputs came. On X the display's own event times are
// used, read from the X event that SDL hands on before the events it makes of it; elsewhere SDL's
// stamps, taken when it reads the input. One clock for the whole run, in milliseconds; only the
// differences between input times mean anything. Main thread only.
#include <SDL.h>

#include <cstdint>

// Once the video is up: asks SDL for the X events behind its own.
void start_input_times();
// Every event polled goes through here first.
void note_event_time(const SDL_Event& e);
// The time of an input event just noted.
uint32_t input_time_of(const SDL_Event& e);
