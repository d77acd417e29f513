#pragma once
// Starting a sequence and its steps: the states each transition aims at computed from the view when
// the sequence starts, then each step's commands, followed by its pause, transition or frame output.
// The running sequence itself is script's (script/sequences.h).
#include <string>

#include "script/animations.h"
#include "script/state_object.h"

// Counted only while the sequence sub-mode runs; its end starts the sequence's next step.
struct animation_seq_pause : animation_base {
    bool proceed(const float& dt) override;
    void finish() override;
};

struct animation_seq_transition : animation_seq_pause {
    kvl_state_object from;
    kvl_state_object to;

    void update() override;
    void finish() override;
};

// Slot 0, then slot 1; false, and nothing runs, when neither holds the name or the sequence has no
// step. A running sequence is replaced.
bool start_sequence(const std::string& name);
// The running sequence's current step: its commands, then its pause, transition or frame output.
void start_sequence_item();
// The user's advance: the current step's pause or transition finished at once (which starts the
// next step); without one, the next step started. Takes sequence_lock(). False when no sequence
// runs or its last step is current.
bool advance_sequence_by_hand();
