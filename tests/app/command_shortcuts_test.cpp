/*
 * Checks that the command shortcuts, called on a machine in the controller role, turn into command
 * records with the expected kind, id and value, and that those records reach the send queue as
 * bytes. The fixture empties the handler tables, the shell recorder, the countdown, the selection
 * and the send queue before each test, and resets the settings, the star brightness factor and the
 * selection after it. Values are read back from each record's bytes by record_value and compared
 * as sent_number triples, while the progress test also checks the countdown kept locally.
 */
#include "app/command_shortcuts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/view_state.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "script/command_handlers.h"
#include "script/selection.h"
#include "shell_fakes.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

// On a networked controller every shortcut's command reaches the send queue with its id, type and
// value: what the display machines execute after this one. No handler runs, so that only the
// commands themselves are seen.
class Shortcuts : public testing::Test {
  protected:
    // Each reset clears what an earlier test may have left; draining the send queue here means a
    // test's first take sees only its own records.
    void SetUp() override {
        command_handlers = {};
        reset_shell_recorder();
        countdown = {};
        clear_selection();
        take_send_queue();
    }
    // Resetting global_settings undoes the animation switch CommandsWithoutANumber turns off, and
    // the brightness factor goes back to 1 after NumberCommandsByIdAndType sets it to 2.
    void TearDown() override {
        global_settings = {};
        star_brightness_factor = 1;
        clear_selection();
        take_send_queue();
    }

    seam_guard<command_handler_tables> handlers_{command_handlers};
    scoped_machine_role role_{machine_role::controller};
};

// The record's value read back as the type its kind stands for.
double record_value(const command_record& r) {
    // The byte count must match the kind's type exactly; memcpy reads the value without assuming
    // alignment, and any other kind or size fails the test and yields 0, so the comparison also
    // fails.
    if (r.kind == 6 && r.value.size() == sizeof(int32_t)) {
        int32_t v;
        std::memcpy(&v, r.value.data(), sizeof v);
        return v;
    }
    if (r.kind == 8 && r.value.size() == sizeof(float)) {
        float v;
        std::memcpy(&v, r.value.data(), sizeof v);
        return v;
    }
    ADD_FAILURE() << "kind " << r.kind << " with " << r.value.size() << " bytes";
    return 0;
}

struct sent_number {
    int kind;  // 6 int, 8 float
    int id;
    double value;
    bool operator==(const sent_number&) const = default;
};

// take_records drains what was recorded, so each call returns only the records made since the
// previous take.
std::vector<sent_number> take_sent_numbers() {
    std::vector<sent_number> sent;
    for (const command_record& r : take_records()) sent.push_back({r.kind, r.id, record_value(r)});
    return sent;
}

// Lets gtest print a mismatched sent_number as {kind, id, value} in a failure message.
void PrintTo(const sent_number& s, std::ostream* out) {
    *out << "{" << s.kind << ", " << s.id << ", " << s.value << "}";
}

TEST_F(Shortcuts, NumberCommandsByIdAndType) {
    // The expected 3 from multiply_view_factor(1.5) is 1.5 times this 2, not times the 4 that
    // set_view_factor sent just before it, as no handler runs.
    star_brightness_factor = 2;
    const struct {
        const char* name;
        std::function<void()> call;
        sent_number sent;
    } cases[] = {
        {"set_planetarium_angle", [] { set_planetarium_angle(45); }, {8, 83, 45}},
        {"set_time_zone_dt", [] { set_time_zone_dt(9); }, {8, 85, 9}},
        {"set_mw_brightness", [] { set_mw_brightness(0.5f); }, {8, 65, 0.5}},
        {"set_halpha_brightness", [] { set_halpha_brightness(0.25f); }, {8, 66, 0.25}},
        {"set_speed_factor", [] { set_speed_factor(3); }, {8, 51, 3}},
        {"set_font_size_factor", [] { set_font_size_factor(1.5f); }, {8, 44, 1.5}},
        {"set_view_factor", [] { set_view_factor(4); }, {8, 95, 4}},
        {"multiply_view_factor", [] { multiply_view_factor(1.5f); }, {8, 95, 3}},
        {"command_chart_azimuth", [] { command_chart_azimuth(-30); }, {8, 102, -30}},
        {"command_chart_altitude", [] { command_chart_altitude(100); }, {8, 103, 100}},
        {"command_chart_scale", [] { command_chart_scale(7); }, {8, 104, 7}},
        {"command_float_119", [] { command_float_119(0.75f); }, {8, 119, 0.75}},
        {"command_float_120", [] { command_float_120(0.5f); }, {8, 120, 0.5}},
        {"command_float_121", [] { command_float_121(6.5f); }, {8, 121, 6.5}},
        {"set_progress_flag", [] { set_progress_flag(5); }, {6, 115, 5}},
        {"set_progress_total", [] { set_progress_total(30); }, {6, 116, 30}},
        {"set_progress_remaining", [] { set_progress_remaining(29); }, {6, 117, 29}},
    };
    // Each case drains all records, so a call passes only if it issues exactly one record.
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(take_sent_numbers(), std::vector<sent_number>{c.sent}) << c.name;
    }
}

TEST_F(Shortcuts, CommandsWithoutANumber) {
    request_star_labels();
    request_capture();
    reset_view_orientation();
    // With the animation off, reset_view_orientation issues a different command: id 77 before this
    // line and 76 after it, in the expected order.
    global_settings.performance.enable_change_view_animation = false;
    reset_view_orientation();
    EXPECT_EQ(take_records(),
              (std::vector<command_record>{{0, 96, {}}, {0, 114, {}}, {0, 77, {}}, {0, 76, {}}}));

    // The three calls together yield a single record of kind 1 and id 14 that carries the key.
    insert_selection_key("PLNT_MARS");
    remove_selection_if_selected("PLNT_VENUS");
    remove_selection_if_selected("PLNT_MARS");
    const std::vector<uint8_t> mars = {9, 0, 'P', 'L', 'N', 'T', '_', 'M', 'A', 'R', 'S'};
    EXPECT_EQ(take_records(), (std::vector<command_record>{{1, 14, mars}}));
}

TEST_F(Shortcuts, ProgressIssuesItsKindAndLengthThenKeepsItsPace) {
    EXPECT_EQ(progress_fraction(), 1) << "a count-down of total 0 is done, and no division by 0";
    // The kind 4 and the total 60 are sent as ids 115 and 116; the 3 is kept as ticks_per_step and
    // is not sent.
    start_progress(4, 60, 3);
    EXPECT_EQ(take_sent_numbers(), (std::vector<sent_number>{{6, 115, 4}, {6, 116, 60}}));
    EXPECT_EQ(countdown.ticks_per_step, 3);

    set_progress_steps(8);
    set_progress_display(5);
    EXPECT_EQ(countdown.kind, 5);
    EXPECT_EQ(progress_fraction(), 0);
    // The fraction is one minus remaining over total: with total 8 and remaining 2 it is 1 - 2/8 =
    // 0.75.
    countdown.remaining = 2;
    EXPECT_EQ(progress_fraction(), 0.75f);
}

// The records as the display machines receive them, byte for byte.
TEST_F(Shortcuts, OnAControllerTheyReachTheSendQueue) {
    // A command that has no value comes out four bytes shorter than the ones carrying a four-byte
    // int or float.
    set_speed_factor(2);
    EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0x00, 0x08, 0x33, 0x00, 0x00, 0x00, 0x00, 0x40}));
    set_progress_total(30);
    EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0x00, 0x06, 0x74, 0x00, 30, 0, 0, 0}));
    request_capture();
    EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0x00, 0x00, 0x72, 0x00}));
}

}  // namespace
