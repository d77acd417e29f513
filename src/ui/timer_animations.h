#pragma once
// The animations the input tick advances besides the inertia and the cursor-hide count-down
// (ui/cursor_hiding.h): the menus' opening fade, the movie's fade-in, the real-time clock and the
// fading of the date. Each issues its value as a command, so display machines follow.
#include <atomic>
#include <cstdint>

// Seconds left before the date fades out completely.
extern std::atomic<float> date_fade_timer;

// One tick of dt seconds each; true when it issued its command.
bool step_menu_transition(float dt);
bool step_movie_fade(float dt);
// The movie fade-in's next progress after dt seconds of `duration`; held at 0 for a duration of about
// 0.
float next_movie_fade(float progress, float dt, float duration);
// now_ms from the steady millisecond clock: the first call updates, later ones once more than 100 ms
// have passed; never on a display machine.
bool step_realtime_clock(uint32_t now_ms);
// Milliseconds until step_realtime_clock updates again; -1 while the real-time clock is off.
int realtime_clock_due_in_ms(uint32_t now_ms);
bool step_date_fade(float dt);
// The date shown in full again, to fade after the settings' display and fade times.
void show_date_again();
