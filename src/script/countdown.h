#pragma once
// The count-down of the title and credit animations, which the input timer steps: its kind and
// length in steps (int COMMAND_SET_ANIMATION_KIND, COMMAND_SET_COUNTDOWN_TOTAL and COMMAND_COUNTDOWN_STEP),
// and how many timer ticks make one of its steps. Changed under the scene lock; the title pages read it while
// they draw.
struct countdown_state {
    int kind = 0;
    int total = 0;
    int remaining = 0;
    int ticks_per_step = 1;
    int tick_counter = 0;  // timer ticks into the current step
};
extern countdown_state countdown;

// The direct forms of 116 (total and remaining) and 115, without a command.
void set_progress_steps(int steps);
void set_progress_display(int kind);
// 1 - remaining / total; 1 when the total is 0, which is a count-down already done.
float progress_fraction();
// An input-timer tick that stands for `ticks` timer periods (more than one when it came late): every
// ticks_per_step periods while steps remain one step fewer, issued as int COMMAND_COUNTDOWN_STEP.
void step_countdown(int ticks);
// Whether steps remain, so that the ticks still count.
bool countdown_running();
