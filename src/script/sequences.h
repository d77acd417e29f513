#pragma once
// The running sequence: which one runs, its current step, whether that step is a transition, its
// step animation, and its at-exit commands when it is left. What starts a sequence and its steps
// reads the view, and sits in scene.
//
// The running sequence is a copy of the table's, held by shared_ptr: reloading the tables while it
// runs frees nothing it uses. Its step animation goes with it: restarting removes it, stopping ends
// it where it was going.
// Starting the next step is serialised by sequence_lock(), which the callers of the step joints
// hold; the state below takes a short lock of its own, never held while commands run.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "script/command_set.h"

struct animation_base;

// Set; cleared while Shift is held, so that a sequence left meanwhile skips its at-exit commands.
extern std::atomic<bool> run_sequence_at_exit;

// The running sequence (null when none runs) and its current step, read together.
struct running_step {
    std::shared_ptr<kvl_sequence> sequence;
    int step = 0;
};
running_step current_sequence_step();
// `sequence` runs from now on (null: none runs); the previous one's step animation goes, so that it
// cannot advance the new one.
void replace_running_sequence(std::shared_ptr<kvl_sequence> sequence);
// False when `sequence` no longer runs (replaced or stopped by its own step's commands); otherwise
// whether its current step is a transition noted.
bool note_step_started(const std::shared_ptr<kvl_sequence>& sequence, bool transition);
// Registered only while `sequence` still runs; otherwise dropped at once.
void register_step_animation(const std::shared_ptr<kvl_sequence>& sequence, animation_base* animation);
// False when no sequence runs; otherwise its current step's animation, if it has one.
bool running_step_animation(std::optional<int>& animation);

bool sequence_running();
// The running sequence's next step made current; false after its last step or when none runs.
bool sequence_advance();
// When index + 1 < steps: the index moved on and true.
bool sequence_advance(kvl_sequence& sequence);
// When 0 <= i < steps: the index set and true; otherwise nothing changes.
bool set_current_step(kvl_sequence& sequence, int i);
// The precomputed state i, or the end state from the last step on.
const kvl_state_object& get_state(const kvl_sequence& sequence, int i);
// The current step's pause or transition ended where it was going, without starting the next step;
// then the at-exit commands run unless run_sequence_at_exit is clear, and no sequence runs. Takes
// sequence_lock() while the step ends.
void stop_sequence();
// No sequence runs, its at-exit commands not run; takes sequence_lock().
void forget_running_sequence();
// Whether the running sequence's current step is a transition.
bool sequence_in_transition_step();
