#pragma once
// Where a sequence's frame-output step stands: frames first to last recorded along the transition
// between two states, the frame being written and whether a write has failed. A step starts it (on
// the input timer thread or the main loop); display renders and saves the frames
// (display/frame_output.h) and the status panel shows the progress.
#include "script/state_object.h"

// One record under one lock: a step may start on the input timer thread while the main loop writes.
struct frame_recording {
    bool recording = false;
    int first = 0, last = 0, current = 0;
    kvl_state_object from, to;
    unsigned generation = 0;  // a new step or a stop since a frame began
    bool write_failure_reported = false;
};

struct frame_output_progress {
    bool recording = false;
    int first = 0, last = 0, current = 0;
};

// A sequence's frame-output step: frames first to last recorded along the transition between the
// two states.
void start_frame_output(int first, int last, const kvl_state_object& from, const kvl_state_object& to);
frame_recording get_frame_recording();
frame_output_progress get_frame_output_progress();
bool recording_active();
// Recording ends after the frame being written.
void end_frame_recording();
// Once per recording: true for the first frame that could not be written, false after it.
bool first_write_failure();
// The frame of `generation` written: the next one made current. True, and the recording ends, when
// that was the last; false when it was not, or a new step or a stop came meanwhile.
bool frame_recorded(unsigned generation);
