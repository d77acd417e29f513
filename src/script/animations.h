#pragma once
// Timed objects advanced once per main-loop pass by the real time that passed: the pause and
// transition steps of a running sequence, which scene starts, and the screen fade. One registry owns
// them, keyed by ids that are never reused, under animation_lock(). That lock is a leaf: it is held
// only around the registry itself, never while an animation runs, so any thread may register under
// any other lock.
#include <cstdint>
#include <mutex>

struct animation_base {
    float duration = 0;  // seconds
    float elapsed = 0;
    bool finished = false;

    virtual ~animation_base() = default;
    // Advances by dt seconds; false when the animation has just finished.
    virtual bool proceed(const float& dt);
    virtual void update() {}
    virtual void finish() {}
};

struct animation_screen_fade : animation_base {
    int direction = 0;  // 0 fades out to black, 1 fades back in

    void init(float fade_duration, int fade_direction);
    void update() override;
    void finish() override;
};

inline constexpr float SCREEN_FADE_SECONDS = 2.0f;

std::recursive_mutex& animation_lock();
// The registry owns the animation from here on; returns its id.
int add_animation(animation_base* animation);
// Deletes it; an unknown id does nothing.
void remove_animation(int id);
// Its end reached now: finish() runs and the animation is deleted. False for an unknown id or one
// that has already finished.
bool finish_animation(int id);
// Main thread, stand-alone or controller: every animation advanced by the time since the last call
// (the first call only starts the clock), a redraw asked for while any runs.
void step_animations();
// Whether any animation is registered, so that the main loop keeps stepping.
bool animations_running();
// The screen fades to black (blackout), or back from it.
void start_fade_out();
void start_fade_in();

// The registry emptied and the clock forgotten, for a fresh start (tests, program exit).
void clear_animations();
