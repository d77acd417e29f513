#include "net/send_pending.h"

#include <gtest/gtest.h>

#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "script/command.h"
#include "support/machine_role.h"

namespace {

// What the controller queued leaves with the next send; a send with nothing queued sends nothing.
TEST(SendPending, TheQueuedRecordsLeaveAndTheQueueIsEmpty) {
    const scoped_machine_role controller(machine_role::controller);
    take_send_queue();
    send_pending_archives();
    EXPECT_TRUE(send_queue_empty());
    kvl_command_no_param(COMMAND_FRAME).exec();
    ASSERT_FALSE(send_queue_empty());
    send_pending_archives();
    EXPECT_TRUE(send_queue_empty());
}

}  // namespace
