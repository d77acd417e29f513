#pragma once
// The running sequence: the steps of a named sequence executed one after the other, pauses and
// transitions timed by the animation registry, the states each transition aims at computed when the
// sequence starts, and its at-exit commands when it is left.
//
// The running sequence is a copy of the table's, held by shared_ptr: reloading the tables while it
// runs frees nothing it uses. Its step animation goes with it: stopping or restarting removes it.
// Starting the next step is serialised by sequence_lock(), which the callers of the step joints
// hold; the state below takes a short lock of its own, never held while commands run.
#include <atomic>
#include <string>

#include "script/command_set.h"

// Set; cleared while Shift is held, so that a sequence left meanwhile skips its at-exit commands.
extern std::atomic<bool> run_sequence_at_exit;

// Slot 0, then slot 1; false, and nothing runs, when neither holds the name or the sequence has no
// step. A running sequence is replaced.
bool start_sequence(const std::string& name);
// The running sequence's current step: its commands, then its pause, transition or frame output.
void start_sequence_item();
bool sequence_running();
// The running sequence's next step made current; false after its last step or when none runs.
bool sequence_advance();
// When index + 1 < steps: the index moved on and true.
bool sequence_advance(kvl_sequence& sequence);
// When 0 <= i < steps: the index set and true; otherwise nothing changes.
bool set_current_step(kvl_sequence& sequence, int i);
// The precomputed state i, or the end state from the last step on.
const kvl_state_object& get_state(const kvl_sequence& sequence, int i);
// The at-exit commands run unless run_sequence_at_exit is clear, and no sequence runs.
void stop_sequence();
// No sequence runs, its at-exit commands not run; takes sequence_lock().
void forget_running_sequence();
// Whether the running sequence's current step is a transition.
bool sequence_in_transition_step();
// The user's advance: the current step's pause or transition finished at once (which starts the
// next step); without one, the next step started. Takes sequence_lock(). False when no sequence
// runs or its last step is current.
bool advance_sequence_by_hand();
