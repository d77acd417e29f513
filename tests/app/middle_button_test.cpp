#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/window_messages.h"
#include "formats/modes.h"
#include "formats/send_queue.h"
#include "platform/messages.h"
#include "support/machine_role.h"

namespace {

// The middle button lands on the target from space and takes off from the ground: on a controller
// the command it ran is the one record it leaves (no-parameter record: tag, kind, id, 0).
TEST(MiddleButton, TakesOffInThePlanetariumAndLandsInSpace) {
    const scoped_machine_role controller{machine_role::controller};
    const int saved_main = mode_array[MODE_MAIN];
    struct row {
        int main_mode;
        uint8_t command;
    };
    for (const row& r : {row{MODE_MAIN_PLANETARIUM, 93}, row{MODE_MAIN_SPACE, 94}}) {
        mode_array[MODE_MAIN] = r.main_mode;
        take_send_queue();
        message middle;
        middle.kind = message_kind::middle_button_up;
        common_window_procedure(nullptr, middle);
        EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0, 0, r.command, 0}))
            << "main mode " << r.main_mode;
    }
    mode_array[MODE_MAIN] = saved_main;
}

}  // namespace
