#pragma once
// Changes of the view scale that the commands and the input ask for, and the two scale thresholds
// at which the image pop-ups open. The scale itself belongs to the scene model.

// An animated change of scale in logarithmic space, started by commands on any command thread and
// stepped by the scene model, both under the scene lock.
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
// A transition from the current scale to `scale`; nothing for a scale that is not positive and finite.
void start_scale_transition_to(double scale);
// The scale at once; a scale preset stays selected only while the scale moves by no more than 0.1 %.
void set_scale_exact(double scale);
// The set-scale command with the current scale times `factor`.
void scale_by(double factor);
// Mode TARGET set to `object` when the mode check accepts it; then the scale is widened to the
// distance from which the target is viewed whole, when that is larger.
void target_and_fit(int object);

// Each threshold opens an image pop-up when the scale crosses it while its flag is set. Armed by
// commands, tested and cleared by the frame: under the scene lock.
struct scale_threshold {
    bool armed = false;
    double scale = 0;
};
extern scale_threshold image_popup_thresholds[2];
// The first armed threshold that lies between the previous and the current scale (exactly one of
// them below it), else -1.
int threshold_crossed();
// An index outside the two does nothing.
void clear_threshold(int index);
