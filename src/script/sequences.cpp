#include "script/sequences.h"

#include <mutex>
#include <utility>

#include "formats/locks.h"
#include "script/animations.h"
#include "script/command_set_guard.h"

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

struct left_sequence {
    std::shared_ptr<kvl_sequence> sequence;
    std::optional<int> step_animation;  // still registered
};

// `sequence` runs from now on; the one it replaces is handed back with its step animation.
left_sequence swap_running(std::shared_ptr<kvl_sequence> sequence) {
    const std::lock_guard lock(running_lock);
    left_sequence left{std::exchange(running.sequence, std::move(sequence)), std::nullopt};
    running.transition_running = false;
    left.step_animation = std::exchange(running.step_animation, std::nullopt);
    return left;
}

}  // namespace

running_step current_sequence_step() {
    const std::lock_guard lock(running_lock);
    if (!running.sequence) return {};
    return {running.sequence, running.sequence->current_step};
}

void replace_running_sequence(std::shared_ptr<kvl_sequence> sequence) {
    if (const std::optional<int> stale = swap_running(std::move(sequence)).step_animation)
        remove_animation(*stale);
}

bool note_step_started(const std::shared_ptr<kvl_sequence>& sequence, bool transition) {
    const std::lock_guard lock(running_lock);
    if (running.sequence != sequence) return false;
    running.transition_running = transition;
    return true;
}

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

bool running_step_animation(std::optional<int>& animation) {
    const std::lock_guard lock(running_lock);
    if (!running.sequence) return false;
    animation = running.step_animation;
    return true;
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
    if (!sequence_running()) return;
    const bool at_exit = run_sequence_at_exit;
    std::shared_ptr<kvl_sequence> sequence;
    {
        // Against the main loop's pass, which may be advancing the same step.
        const std::lock_guard lock(sequence_lock());
        left_sequence left = swap_running(nullptr);
        if (!left.sequence) return;
        sequence = std::move(left.sequence);
        // The step ends where it was going, so that a flight stopped halfway arrives; with no
        // sequence running, its end starts no further step.
        if (left.step_animation) finish_animation(*left.step_animation);
    }
    if (at_exit) run_guarded_set("at a sequence's exit", sequence->at_exit.commands, exec_command_plain);
}

void forget_running_sequence() {
    const std::lock_guard lock(sequence_lock());
    replace_running_sequence(nullptr);
}

bool sequence_in_transition_step() {
    const std::lock_guard lock(running_lock);
    return running.sequence && running.transition_running;
}
