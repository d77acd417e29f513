/*
 * Replays a controller's show on a second engine in the same process, acting as a display machine,
 * and checks that both end in the same visible state. The fixture loads a command definition file
 * into the program slot and runs its SHOW set under the controller role. It keeps the queued
 * bytes, a view of modes, switches, time and camera, and a state file. It then resets the engine
 * to start values and decodes the queue under the display role. Finally it compares the new view
 * field by field and the two state files byte for byte.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "net/state_archive.h"
#include "scene/state_file.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/scratch_directory.h"
#include "support/two_objects.h"

namespace {

using bytes = std::vector<uint8_t>;

// Appends b to the copy a and returns it, so an expected tail can be written as the sum of two
// records.
bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Reads the whole file into a string; a file that cannot be opened gives an empty string.
std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a viewer sees of the engine: modes, switches, time and camera.
struct engine_view {
    std::array<int, MODE_COUNT> modes{};
    std::vector<char> switches;
    double jd = 0;
    double zone = 0;
    quaternion<double> orientation, head;
    double scale = 0;
    // The defaulted comparison lets the test assert that the reset engine differs from the
    // controller before the replay.
    bool operator==(const engine_view&) const = default;
};

// Collects every mode from 0 to MODE_COUNT - 1, the switch bytes, jd, zone and the world's
// orientation, head and scale into one comparable value.
engine_view view_now() {
    engine_view view;
    for (int mode = 0; mode < MODE_COUNT; ++mode) view.modes[size_t(mode)] = get_mode(mode);
    view.switches = switch_bytes();
    view.jd = current_jd();
    view.zone = time_zone();
    view.orientation = world.orientation;
    view.head = world.head;
    view.scale = world.scale;
    return view;
}

class Replay : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        // Saved because the show and start_second_engine both change the zone and jd; TearDown
        // puts them back.
        saved_zone_ = time_zone();
        saved_jd_ = current_jd();
    }
    void TearDown() override {
        set_time_zone(saved_zone_);
        set_pending_jd(saved_jd_);
        // Clears the command set loaded into PROGRAM_SLOT so later tests start without it.
        clear_command_set_slot(PROGRAM_SLOT);
        command_engine_test::TearDown();
    }

    // A second engine on the same machine: everything the show changes back at its start values.
    void start_second_engine() {
        // Engine state and world go back to their defaults, with zone 0 and jd 2451545.0, so only
        // the decoded records can bring this engine to the controller's state.
        reset_engine_state();
        world = {};
        set_time_zone(0);
        set_pending_jd(2451545.0);
    }

    two_scene_objects objects_;
    scratch_directory directory_{"replay"};
    double saved_zone_ = 0, saved_jd_ = 0;
};

// A display machine that replays the controller's queue ends in the controller's state, so both
// save the same state file.
TEST_F(Replay, ADisplayMachineReplayingTheQueueEndsInTheControllersState) {
    // Stops the test at once if the show cannot be read into the program slot, since nothing after
    // it would mean anything.
    ASSERT_TRUE(read_command_def_file(KVL_FIXTURES_DIR "/net/show.kvd", PROGRAM_SLOT));
    bytes queued;
    engine_view controller_view;
    {
        const scoped_machine_role controller(machine_role::controller);
        exec_command(COMMAND_EXEC_COMMAND_SET, std::string("SHOW"));
        // Taken right after the show, so the queue holds exactly the show's records.
        queued = take_send_queue();
        controller_view = view_now();
        ASSERT_TRUE(write_state_file("controller.kvd"));
    }
    EXPECT_EQ(controller_view.modes[MODE_MAIN], MODE_MAIN_SPACE) << "the show ran";
    // Two eight-byte records, written out in the order they must close the queue.
    const bytes enter_chart{0x00, 0x06, 0x15, 0x00, 0x06, 0, 0, 0},
        chart{0x00, 0x06, 0x47, 0x00, 0x01, 0, 0, 0};
    // Guards the slice below, which reads the queue's last 16 bytes.
    ASSERT_GE(queued.size(), 16u);
    EXPECT_EQ(bytes(queued.end() - 16, queued.end()), enter_chart + chart)
        << "the chart's sub-mode goes ahead of the chart";

    start_second_engine();
    // Without this check the replay could pass by the two engines simply starting out equal.
    ASSERT_NE(view_now(), controller_view);
    const scoped_machine_role display(machine_role::display_machine);
    // A display machine has every command its controller records: this engine's fakes leave out the
    // animated scale change, which moves nothing the test compares.
    set_command_handler<double>(COMMAND_CHANGE_SCALE, [](const double&) {});
    kvl_archive received = archive_from_bytes(queued.data(), queued.size());
    decode_state_archive(received);

    const engine_view display_view = view_now();
    // Compared field by field rather than with one ==, so a failure names the part that differs.
    EXPECT_EQ(display_view.modes, controller_view.modes);
    EXPECT_EQ(display_view.switches, controller_view.switches);
    EXPECT_EQ(display_view.jd, controller_view.jd);
    EXPECT_EQ(display_view.zone, controller_view.zone);
    EXPECT_EQ(display_view.orientation, controller_view.orientation);
    EXPECT_EQ(display_view.head, controller_view.head);
    EXPECT_EQ(display_view.scale, controller_view.scale);
    ASSERT_TRUE(write_state_file("display.kvd"));
    // Equal views are not enough: the saved files must also match byte for byte.
    EXPECT_EQ(read_all("display.kvd"), read_all("controller.kvd"));
    // Decoding as a display machine must leave nothing queued to send.
    EXPECT_TRUE(send_queue_empty());
}

}  // namespace
