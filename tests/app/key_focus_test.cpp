#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_messages.h"
#include "platform/messages.h"
#include "script/sequences.h"

namespace {

// Shift held while the window loses the focus: its release goes elsewhere, so a sequence left
// afterwards must run its at-exit commands again.
TEST(KeyFocus, LosingTheFocusReleasesShift) {
    shift_held = true;
    run_sequence_at_exit = false;
    message lost;
    lost.kind = message_kind::kill_focus;
    EXPECT_EQ(common_window_procedure(nullptr, lost), 0);
    EXPECT_FALSE(shift_held);
    EXPECT_TRUE(run_sequence_at_exit);
}

}  // namespace
