/*
 * Checks that the key-group issue functions, run while the machine role is controller, append one
 * record per call to the send queue in call order. TearDown clears both groups the test touches
 * and drains the queue, so neither groups nor queued bytes reach the next test.
 */
#include "script/key_group_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "formats/key_groups.h"
#include "formats/send_queue.h"
#include "support/machine_role.h"

namespace {

class KeyGroupCommands : public testing::Test {
  protected:
    void TearDown() override {
        for (const char* name : {"G", "H"}) clear_key_group(name);
        take_send_queue();
    }
};

// On a controller each command's record reaches the queue, in order.
TEST_F(KeyGroupCommands, OnAControllerCommandsLeaveTheirRecords) {
    const scoped_machine_role role(machine_role::controller);
    // Drains records left by earlier code, so the comparison below sees only the six commands
    // issued here.
    take_send_queue();

    issue_set_key_group({"G", "a"});
    issue_add_key_group({"G", "b"});
    issue_remove_key_group({"G", "a"});
    issue_toggle_key_group({"G", "c"});
    issue_copy_key_group({"G", "H"});
    issue_clear_key_group("G");
    const auto list_record = [](uint8_t id, char item) {
        return std::vector<uint8_t>{0x00, 0x02, id,  0x00, 0x02, 0x00,
                                    0x01, 0x00, 'G', 0x01, 0x00, uint8_t(item)};
    };
    std::vector<uint8_t> expected;
    // The five commands that take a name and one item share one record template that differs only
    // in the id byte and the item character. Clear, which takes the name alone, follows with its
    // own shorter bytes.
    for (const auto& [id, item] : {std::pair{3, 'a'}, {5, 'b'}, {6, 'a'}, {7, 'c'}, {8, 'H'}}) {
        const std::vector<uint8_t> record = list_record(uint8_t(id), item);
        expected.insert(expected.end(), record.begin(), record.end());
    }
    for (const int b : {0x00, 0x01, 0x04, 0x00, 0x01, 0x00, int('G')}) expected.push_back(uint8_t(b));
    EXPECT_EQ(take_send_queue(), expected);
}

}  // namespace
