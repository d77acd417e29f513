/*
 * Checks the step bookkeeping of kvl_sequence and the single slot for the running sequence.
 * Advancing and setting the current step stay within the steps, and get_state past the last step
 * gives the end state. Only the sequence now in the slot may note a started step, which sets the
 * transition flag.
 */
#include "script/sequences.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RunningSequence, AdvanceAndSetStayInsideTheSteps) {
    kvl_sequence s;
    s.steps.resize(2);
    s.states.resize(2);
    s.states[1].scale = 5;
    s.end_state.scale = 9;
    // From step 0 of two, the first advance moves to 1; at the last step advance fails and the
    // step stays 1.
    EXPECT_TRUE(sequence_advance(s));
    EXPECT_FALSE(sequence_advance(s));
    EXPECT_EQ(s.current_step, 1);
    // Valid steps run from 0 to one less than the step count, so 2 and -1 are refused.
    EXPECT_FALSE(set_current_step(s, 2));
    EXPECT_FALSE(set_current_step(s, -1));
    EXPECT_TRUE(set_current_step(s, 0));
    EXPECT_EQ(s.current_step, 0);
    EXPECT_EQ(get_state(s, 1).scale, 5);
    EXPECT_EQ(get_state(s, 2).scale, 9) << "past the last step: the end state";
}

// A step that no longer runs starts nothing: its transition flag stays as the new one left it.
TEST(RunningSequence, OnlyTheRunningSequenceNotesItsStep) {
    const auto first = std::make_shared<kvl_sequence>(), second = std::make_shared<kvl_sequence>();
    replace_running_sequence(first);
    // first is the running sequence, so its step is noted and the transition flag set.
    EXPECT_TRUE(note_step_started(first, true));
    EXPECT_TRUE(sequence_in_transition_step());
    replace_running_sequence(second);
    // Replacing the sequence clears the transition flag.
    EXPECT_FALSE(sequence_in_transition_step()) << "a new sequence starts outside a transition";
    // first no longer runs, so its note is refused and the flag stays as the replacement left it.
    EXPECT_FALSE(note_step_started(first, true));
    EXPECT_FALSE(sequence_in_transition_step());
    std::optional<int> animation;
    // With a sequence running the call succeeds, and here it leaves animation empty.
    EXPECT_TRUE(running_step_animation(animation));
    EXPECT_FALSE(animation);
    // Once forgotten, no sequence runs, so the call fails and the current step has no sequence.
    forget_running_sequence();
    EXPECT_FALSE(running_step_animation(animation));
    EXPECT_FALSE(current_sequence_step().sequence);
}

}  // namespace
