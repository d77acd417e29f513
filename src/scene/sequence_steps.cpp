/*
 * Runs named sequences from the command-set slots. At start, the state after each step is computed
 * ahead, beginning from the view as it stands. Each step then runs its commands and hands control
 * to a pause or transition animation, or to frame output. A pause or transition ends in
 * finish_sequence_step, which advances and starts the next item. The running sequence, its step
 * index and its lock live in script and are reached through current_sequence_step and
 * sequence_advance.
 */
#include "scene/sequence_steps.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/frame_recording.h"
#include "scene/state_blend.h"
#include "scene/state_capture.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/sequences.h"

namespace {

void finish_sequence_step() {
    const std::lock_guard lock(sequence_lock());
    // No next item starts when no sequence runs or sequence_advance refuses.
    if (sequence_running() && sequence_advance()) start_sequence_item();
}

std::optional<kvl_sequence> find_sequence(const std::string& name) {
    // The first slot holding the name wins; sequence_in_slot signals a miss by throwing
    // out_of_range.
    for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) {
        try {
            return sequence_in_slot(slot, name);
        } catch (const std::out_of_range&) {
        }
    }
    return std::nullopt;
}

// The states are chained: with two steps, states[0] is the captured state plus step 0's commands
// and states[1] is states[0] plus step 1's; end_state adds the exit commands.
void precompute_states(kvl_sequence& sequence) {
    sequence.current_step = 0;
    sequence.states.resize(sequence.steps.size());
    kvl_state_object s = capture_current_state();
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
        s = apply_to_state(sequence.steps[i].commands.commands, s);
        sequence.states[i] = s;
    }
    sequence.end_state = apply_to_state(sequence.at_exit.commands, s);
}

animation_base* make_step_animation(const kvl_sequence& sequence, const seq_command_set& step, int i) {
    // A zero-length pause still gets an animation, but a transition needs a positive duration;
    // every other case returns null.
    if (step.kind == STEP_PAUSE && step.duration >= 0) {
        auto* pause = new animation_seq_pause;
        pause->duration = step.duration;
        return pause;
    }
    if (step.kind == STEP_TRANSITION && step.duration > 0) {
        auto* transition = new animation_seq_transition;
        transition->duration = step.duration;
        transition->from = get_state(sequence, i);
        transition->to = get_state(sequence, i + 1);
        return transition;
    }
    return nullptr;
}

void start_frame_output(const kvl_sequence& sequence, const seq_command_set& step, int i) {
    start_frame_output(step.first_frame, step.last_frame, get_state(sequence, i), get_state(sequence, i + 1));
}

}  // namespace

// Frozen outside the sequence sub-mode: leaving it pauses the sequence, entering it again continues.
bool animation_seq_pause::proceed(const float& dt) {
    if (get_mode(MODE_SUBMODE) != SUBMODE_SEQUENCE) return true;
    return animation_base::proceed(dt);
}

void animation_seq_pause::finish() {
    finish_sequence_step();
}

void animation_seq_transition::update() {
    interpolate_state(from, to, elapsed, duration);
}

void animation_seq_transition::finish() {
    // Passing duration as the elapsed time lands on the end state exactly; a change of view target
    // also snaps the head back at once.
    interpolate_state(from, to, duration, duration);
    if (from.view_target != to.view_target) exec_command_no_param(COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE);
    animation_seq_pause::finish();
}

bool start_sequence(const std::string& name) {
    std::optional<kvl_sequence> found = find_sequence(name);
    if (!found || found->steps.empty()) return false;
    auto sequence = std::make_shared<kvl_sequence>(std::move(*found));
    precompute_states(*sequence);
    replace_running_sequence(sequence);
    start_sequence_item();
    return true;
}

void start_sequence_item() {
    const auto [sequence, i] = current_sequence_step();
    if (!sequence) return;
    // An index outside the steps starts nothing.
    if (i < 0 || size_t(i) >= sequence->steps.size()) return;
    const seq_command_set& step = sequence->steps[size_t(i)];
    // The commands run first, so they have taken effect even when note_step_started then refuses
    // the step.
    run_guarded_set("in a sequence step", step.commands.commands, exec_command_plain);
    if (!note_step_started(sequence, step.kind == STEP_TRANSITION)) return;
    if (animation_base* animation = make_step_animation(*sequence, step, i))
        register_step_animation(sequence, animation);
    else if (step.kind == STEP_OUTPUT_FRAMES)
        start_frame_output(*sequence, step, i);
}

bool advance_sequence_by_hand() {
    const std::lock_guard lock(sequence_lock());
    std::optional<int> step;
    // When a step animation runs, finishing it advances through its finish(); when it does not
    // finish, the sequence is stepped here instead.
    if (!running_step_animation(step)) return false;
    if (step && finish_animation(*step)) return true;
    if (!sequence_advance()) return false;
    start_sequence_item();
    return true;
}
