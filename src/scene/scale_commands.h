#pragma once
// The view scale as the commands change it: at once ("SetScale", 42) or in an animated change in
// logarithmic space ("ChangeScale", 43), and the two scale thresholds at which the image pop-ups
// open.

// The animated change of scale ("ChangeScale", "GoToTarget", the key T) and the flight to a new
// target share one record: starting either restarts the progress and the logarithms, and a running
// target change then finishes along the new values. Started by commands on any command thread,
// stepped on the input-timer thread, both under the scene lock.
struct scale_transition_state {
    double log_scale_from = 0, log_scale_to = 0;  // natural logarithms of the scales
    float transition_progress = 0;                // 0 .. 1
    double transition_duration = 0;               // seconds
    double current_scale = 0;                     // the scale for the current progress
    bool scale_change_running = false;
    bool target_change_running = false;
    int target_change_from = -1, target_change_to = -1;  // scene-object indices
};
extern scale_transition_state scale_transition;

// Seconds to go from one scale to another: one per factor of about 100 (e^4.6), at least half a
// second.
double scale_transition_duration(double from, double to);
// A change from the current scale to `to`; nothing unless both are positive and finite.
void start_scale_change(double to);
// A change to the viewing distance of the current target.
void start_scale_transition();
// One input-timer tick of `seconds`: the scale for the new progress issued as "SetScale", or, a tick
// after the progress reached 1, the end. False when no scale change runs.
bool advance_transition(double seconds);
// The progress moved on by `seconds` of a change of `duration`, up to 1.
float next_transition_progress(float progress, double duration, double seconds);

// Each threshold opens an image pop-up when the scale crosses it while its flag is set. Armed by
// commands, tested and cleared by the frame: under the scene lock.
struct scale_threshold {
    bool armed = false;
    double scale = 0;
};
extern scale_threshold image_popup_thresholds[2];

// Issues "SetScale" (42), so that the display machines follow; past the widest view, that view.
void set_scale_command(double scale);
// The handlers of 42 and 43. A scale that is not positive and finite is ignored.
void set_scale_handler(const double& scale);
void change_scale_handler(const double& scale);
// The IMAGE_POPUP switch copied into the armed flags of the two image pop-up thresholds.
void cache_image_popup_switch();
