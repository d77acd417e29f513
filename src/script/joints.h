#pragma once
// What the rest of the system calls of the command and state engine (commands, switches,
// selections, animations and sequences).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>

#include "script/state_object.h"

// The running sequence; the caller holds sequence_lock().
bool sequence_running();
bool sequence_advance();
void start_sequence_item();
// No sequence runs any more, and its at-exit commands do not run; takes sequence_lock().
void forget_running_sequence();
// The running sequence left: its at-exit commands run when the at-exit flag is set, then it is
// dropped. Nothing when none runs.
void stop_sequence();
// The sequence of that name started; whether the running one plays a transition step.
void start_sequence(const std::string& name);
bool sequence_in_transition_step();
// The blend of a sequence transition at time t of its duration, applied through commands.
void interpolate_state(const kvl_state_object& from, const kvl_state_object& to, float t, float duration);
