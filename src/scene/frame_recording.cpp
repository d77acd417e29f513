/*
 * Keeps one frame_recording behind a private mutex, copied or changed only under it. Starting and
 * ending bump the generation, so frame_recorded advances the count only for the recording a frame
 * began under.
 */
#include "scene/frame_recording.h"

#include <mutex>
#include <utility>

namespace {

std::mutex recording_lock;
frame_recording state;  // under recording_lock

}  // namespace

void start_frame_output(int first, int last, const kvl_state_object& from, const kvl_state_object& to) {
    const std::lock_guard guard(recording_lock);
    state.recording = true;
    state.first = first;
    state.last = last;
    state.current = first;
    state.from = from;
    state.to = to;
    state.write_failure_reported = false;
    ++state.generation;
}

frame_recording get_frame_recording() {
    const std::lock_guard guard(recording_lock);
    return state;
}

frame_output_progress get_frame_output_progress() {
    const std::lock_guard guard(recording_lock);
    return {state.recording, state.first, state.last, state.current};
}

bool recording_active() {
    const std::lock_guard guard(recording_lock);
    return state.recording;
}

void end_frame_recording() {
    const std::lock_guard guard(recording_lock);
    state.recording = false;
    ++state.generation;
}

bool first_write_failure() {
    const std::lock_guard guard(recording_lock);
    // exchange returns the old flag and sets it, so only the first call after a start gives true.
    return !std::exchange(state.write_failure_reported, true);
}

bool frame_recorded(unsigned generation) {
    const std::lock_guard guard(recording_lock);
    // Stopped or restarted meanwhile: that decides, not this frame.
    if (state.generation != generation || !state.recording) return false;
    // current starts at first: with first 0 and last 2, calls leave it at 1, 2, then 3, and only
    // the third returns true.
    if (++state.current <= state.last) return false;
    state.recording = false;
    return true;
}
