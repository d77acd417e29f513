#pragma once
// The animated return of the head orientation to the identity (COMMAND_RESET_HEAD_ORIENTATION): started by
// the command, stepped once per input-timer tick on the timer thread. Under the scene lock.
#include "core/quaternion.h"

struct head_reset_state {
    quaternion<double> start;
    quaternion<double> end;  // always the identity
    float progress = 0;      // 0 .. 1
    float duration = 0;      // seconds
    bool running = false;
};
extern head_reset_state head_reset;

// Nothing while one runs. A rotation too small to last a tick ends at once.
void start_head_reset();
bool head_reset_running();
// One tick of dt seconds: the head orientation moved on and written as the record of
// COMMAND_SET_HEAD_ORIENTATION.
void step_head_reset(float dt);
