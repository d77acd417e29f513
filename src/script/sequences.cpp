#include "script/sequences.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "formats/locks.h"
#include "script/animations.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/sequence_view.h"
#include "script/state_capture.h"

// Written by the key handlers on the main thread, read where a sequence ends on the timer thread; atomic.
std::atomic<bool> run_sequence_at_exit{true};

namespace {

struct running_sequence {
    std::shared_ptr<kvl_sequence> sequence;
    bool transition_running = false;
    std::optional<int> step_animation;
};

// Guards `running` only; animations are added and removed outside it (the registry's lock is
// taken before this one when a finishing step asks for the next).
std::mutex running_lock;
running_sequence running;

std::shared_ptr<kvl_sequence> running_copy() {
    const std::lock_guard lock(running_lock);
    return running.sequence;
}

// The previous sequence's step animation goes, so that it cannot advance the new one.
void replace_running(std::shared_ptr<kvl_sequence> sequence) {
    std::optional<int> stale;
    {
        const std::lock_guard lock(running_lock);
        running.sequence = std::move(sequence);
        running.transition_running = false;
        stale = std::exchange(running.step_animation, std::nullopt);
    }
    if (stale) remove_animation(*stale);
}

std::optional<kvl_sequence> find_sequence(const std::string& name) {
    for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) {
        try {
            return sequence_in_slot(slot, name);
        } catch (const std::out_of_range&) {
        }
    }
    return std::nullopt;
}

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

// Registered only while `sequence` still runs; otherwise dropped at once.
void register_step_animation(const std::shared_ptr<kvl_sequence>& sequence, animation_base* animation) {
    const int id = add_animation(animation);
    {
        const std::lock_guard lock(running_lock);
        if (running.sequence == sequence) {
            running.step_animation = id;
            return;
        }
    }
    remove_animation(id);
}

void start_frame_output(const kvl_sequence& sequence, const seq_command_set& step, int i) {
    sequence_view_calls.start_frame_output(step.first_frame, step.last_frame, get_state(sequence, i),
                                           get_state(sequence, i + 1));
}

}  // namespace

bool start_sequence(const std::string& name) {
    std::optional<kvl_sequence> found = find_sequence(name);
    if (!found || found->steps.empty()) return false;
    auto sequence = std::make_shared<kvl_sequence>(std::move(*found));
    precompute_states(*sequence);
    replace_running(sequence);
    start_sequence_item();
    return true;
}

void start_sequence_item() {
    std::shared_ptr<kvl_sequence> sequence;
    int i = 0;
    {
        const std::lock_guard lock(running_lock);
        if (!running.sequence) return;
        sequence = running.sequence;
        i = sequence->current_step;
    }
    if (i < 0 || size_t(i) >= sequence->steps.size()) return;
    const seq_command_set& step = sequence->steps[size_t(i)];
    run_guarded_set("in a sequence step", step.commands.commands, exec_command_plain);
    {
        const std::lock_guard lock(running_lock);
        if (running.sequence != sequence) return;  // replaced or stopped by its own commands
        running.transition_running = step.kind == STEP_TRANSITION;
    }
    if (animation_base* animation = make_step_animation(*sequence, step, i))
        register_step_animation(sequence, animation);
    else if (step.kind == STEP_OUTPUT_FRAMES)
        start_frame_output(*sequence, step, i);
}

bool sequence_running() {
    return running_copy() != nullptr;
}

bool sequence_advance() {
    const std::lock_guard lock(running_lock);
    return running.sequence && sequence_advance(*running.sequence);
}

bool sequence_advance(kvl_sequence& sequence) {
    if (size_t(sequence.current_step) + 1 >= sequence.steps.size()) return false;
    ++sequence.current_step;
    return true;
}

bool set_current_step(kvl_sequence& sequence, int i) {
    if (i < 0 || size_t(i) >= sequence.steps.size()) return false;
    sequence.current_step = i;
    return true;
}

const kvl_state_object& get_state(const kvl_sequence& sequence, int i) {
    if (i >= 0 && size_t(i) < sequence.states.size()) return sequence.states[size_t(i)];
    return sequence.end_state;
}

void stop_sequence() {
    const std::shared_ptr<kvl_sequence> sequence = running_copy();
    if (!sequence) return;
    const bool at_exit = run_sequence_at_exit;
    replace_running(nullptr);
    if (at_exit) run_guarded_set("at a sequence's exit", sequence->at_exit.commands, exec_command_plain);
}

void forget_running_sequence() {
    const std::lock_guard lock(sequence_lock());
    replace_running(nullptr);
}

bool sequence_in_transition_step() {
    const std::lock_guard lock(running_lock);
    return running.sequence && running.transition_running;
}

bool advance_sequence_by_hand() {
    const std::lock_guard lock(sequence_lock());
    std::optional<int> step;
    {
        const std::lock_guard guard(running_lock);
        if (!running.sequence) return false;
        step = running.step_animation;
    }
    if (step && finish_animation(*step)) return true;
    if (!sequence_advance()) return false;
    start_sequence_item();
    return true;
}
