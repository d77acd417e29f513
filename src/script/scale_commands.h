#pragma once
// The view scale as the commands change it: at once ("SetScale", 42) or in an animated change in
// logarithmic space ("ChangeScale", 43), and the two scale thresholds at which the image pop-ups
// open. The scale itself belongs to the scene model, reached through command_effect_calls.

// An animated change of scale, started by commands on any command thread and stepped by the scene
// model, both under the scene lock.
struct scale_transition_state {
    double start = 0, end = 0;  // natural logarithms of the scales
    double elapsed = 0;         // seconds
    double duration = 0;        // seconds
    double current = 0;         // the scale now
    bool active = false;
};
extern scale_transition_state scale_transition;

// Seconds to go from one scale to another: one per factor of about 100 (e^4.6), at least half a
// second.
double scale_transition_duration(double from, double to);
// A transition from `from` to `to`; nothing unless both are positive and finite.
void start_scale_transition(double from, double to);

// Each threshold opens an image pop-up when the scale crosses it while its flag is set. Armed by
// commands, tested and cleared by the frame: under the scene lock.
struct scale_threshold {
    bool armed = false;
    double scale = 0;
};
extern scale_threshold image_popup_thresholds[2];

// Issues "SetScale" (42), so that the display machines follow.
void set_scale_command(double scale);
// The handlers of 42 and 43. A scale that is not positive and finite is ignored.
void set_scale_handler(const double& scale);
void change_scale_handler(const double& scale);
