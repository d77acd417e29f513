#include "script/sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "script/animations.h"
#include "script/command_def_file.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/sequence_view.h"
#include "script/state_blend.h"
#include "script/submodes.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/two_objects.h"

namespace {

using calls = std::vector<std::string>;

int64_t fake_now = 0;
quaternion<double> observer;  // what the fake scene holds

std::string shows_fixture() {
    return std::string(KVL_FIXTURES_DIR) + "/script/shows.kvd";
}

vector3<double> fake_position(int object) {
    if (object == 3) return {2, 0, 0};
    if (object == 4) return {0, 4, 0};
    return {};
}

// A scene holding the observer and two objects; its planetarium view and head stand as a new
// state's, and it has no landing site, look-at turn or frame output.
sequence_view_services fake_view() {
    return {
        .observer_orientation = [] { return observer; },
        .view_scale = [] { return kvl_state_object{}.scale; },
        .head_orientation = [] { return quaternion<double>{}; },
        .effective_head_orientation = [] { return quaternion<double>{}; },
        .planetarium_azimuth = [] { return kvl_state_object{}.planetarium_azimuth; },
        .planetarium_latitude = [] { return kvl_state_object{}.planetarium_latitude; },
        .planetarium_view_angle = [] { return kvl_state_object{}.planetarium_view_angle; },
        .object_position = fake_position,
        .look_at_rotations = [](int, int) { return std::pair<quaternion<double>, quaternion<double>>{}; },
        .slerp_with_extra_rotation =
            [](const quaternion<double>& q0, const quaternion<double>& q1, double t, int n) {
                record_effect("slerp n=" + std::to_string(n));
                return slerp(q0, q1, t);
            },
        .set_view_change_orientation = [](const quaternion<double>&) {},
        .start_frame_output = [](int, int, const kvl_state_object&, const kvl_state_object&) {},
        .landing_site = [](std::string&, vector2<double>&, vector2<double>&) { return false; },
    };
}

// Mode options as "19 mode=value", every other record by its id.
calls describe(const std::vector<command_record>& records) {
    calls described;
    for (const command_record& r : records) {
        std::string text = std::to_string(r.id);
        if (r.kind == 16 && r.value.size() == 8) {
            int32_t mode = 0, value = 0;
            std::memcpy(&mode, r.value.data(), 4);
            std::memcpy(&value, r.value.data() + 4, 4);
            text += " " + std::to_string(mode) + "=" + std::to_string(value);
        }
        described.push_back(text);
    }
    return described;
}

bool seen(const calls& list, const std::string& call) {
    return std::find(list.begin(), list.end(), call) != list.end();
}

class Sequences : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        clear_animations();
        platform_calls.now_100ns = [] { return fake_now; };
        fake_now = 1'000'000;
        observer = {};
        run_sequence_at_exit = true;
        set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION,
                                                [](const quaternion<double>& q) { observer = q; });
        sequence_view_calls = fake_view();
        init_floating_object();
        ASSERT_TRUE(read_command_def_file(shows_fixture(), PROGRAM_SLOT));
        mode_array[MODE_SUBMODE] = SUBMODE_SEQUENCE;
    }
    void TearDown() override {
        forget_running_sequence();
        clear_animations();
        clear_sequence_slot(PROGRAM_SLOT);
        run_sequence_at_exit = true;
        command_engine_test::TearDown();
    }
    // One main-loop pass, `seconds` after the previous one.
    static void pass(double seconds) {
        fake_now += int64_t(seconds * 1e7 + 0.5);
        step_animations();
    }

    // The record that makes the scene's floating point the target.
    static std::string target_floating_point() { return "19 15=" + std::to_string(floating_object_index()); }

    scoped_machine_role role{machine_role::controller};
    seam_guard<platform_services> clock{platform_calls};
    two_scene_objects objects;
    seam_guard<sequence_view_services> view{sequence_view_calls};
};

TEST_F(Sequences, ABlendMovesTheTargetThroughTheFloatingPoint) {
    kvl_state_object from, to;
    from.target = from.view_target = 3;
    to.target = to.view_target = 4;
    const struct {
        float t;
        calls records;
    } cases[] = {{0, {"19 15=3"}}, {2.5f, {"105", target_floating_point()}}, {5, {"19 15=4"}}};
    for (const auto& c : cases) {
        interpolate_state(from, to, c.t, 5);
        EXPECT_EQ(describe(take_records()), c.records) << "at t = " << c.t;
        if (c.t == 2.5f) {
            EXPECT_EQ(floating_position, (vector3<double>{1, 2, 0})) << "halfway between A and B";
        }
    }
}

TEST_F(Sequences, AHeadBlendsTowardTheIdentityWhenTheViewTargetIsLeft) {
    kvl_state_object from, to;
    from.head_orientation = {0, 1, 0, 0};
    sequence_view_calls.set_view_change_orientation = [](const quaternion<double>& q) {
        record_effect("view change " + std::to_string(q.w) + " " + std::to_string(q.x));
    };
    interpolate_state(from, to, 2.5f, 5);
    EXPECT_TRUE(seen(describe(take_records()), "77"));
    const calls effects = take_effects();
    EXPECT_TRUE(seen(effects, "view change 0.707107 0.707107")) << testing::PrintToString(effects);
    interpolate_state(from, to, 5, 5);
    EXPECT_TRUE(seen(describe(take_records()), "77"));
    for (const std::string& effect : take_effects())
        EXPECT_FALSE(effect.starts_with("view change")) << "at the end only the reset runs";
}

TEST_F(Sequences, AShowRunsItsTransitionsWithTheExtraTurnsOfTheirOwnStep) {
    ASSERT_TRUE(start_sequence("SHOW"));
    EXPECT_EQ(get_mode(TARGET), 3);
    EXPECT_TRUE(sequence_in_transition_step());
    take_records();
    take_effects();
    pass(0);
    pass(2.5);
    EXPECT_EQ(describe(take_records()), (calls{"105", target_floating_point(), "74", "91"}));
    EXPECT_TRUE(seen(take_effects(), "slerp n=1"));
    pass(2.5);
    const calls finished = describe(take_records());
    ASSERT_GE(finished.size(), 3u);
    EXPECT_EQ(calls(finished.begin(), finished.begin() + 3), (calls{"19 15=4", "74", "76"}))
        << "the blend's end, then the head reset as the view target moved";
    EXPECT_EQ(get_mode(TARGET), 4);
    take_effects();
    pass(1);
    const calls next = take_effects();
    EXPECT_TRUE(seen(next, "slerp n=0")) << "the next step starts again from no extra turn";
    EXPECT_FALSE(seen(next, "slerp n=1"));
    EXPECT_FALSE(start_sequence("NO_SUCH_SHOW"));
    EXPECT_TRUE(sequence_running()) << "an unknown name leaves the running one alone";
}

TEST_F(Sequences, LeavingTheSubModeRunsTheAtExitCommandsUnlessShiftIsHeld) {
    for (const bool at_exit : {true, false}) {
        mode_array[MODE_SUBMODE] = SUBMODE_NORMAL;
        enter_submode(SUBMODE_SEQUENCE);
        ASSERT_TRUE(start_sequence("SHOW"));
        world.scale = 1;
        run_sequence_at_exit = at_exit;
        leave_sub_mode();
        EXPECT_FALSE(sequence_running());
        EXPECT_EQ(world.scale, at_exit ? 50 : 1) << "at-exit flag " << at_exit;
    }
}

TEST_F(Sequences, NoStepAnimationOutlivesItsSequence) {
    ASSERT_TRUE(start_sequence("PAUSES"));
    pass(0);
    pass(0.5);
    world.scale = 0;
    ASSERT_TRUE(start_sequence("PAUSES"));
    EXPECT_EQ(world.scale, 1);
    pass(0.6);
    EXPECT_EQ(world.scale, 1) << "the first start's pause would have ended here";
    pass(0.5);
    EXPECT_EQ(world.scale, 2);
    stop_sequence();
    pass(5);
    EXPECT_EQ(world.scale, 2) << "nothing runs after the stop";
}

TEST_F(Sequences, AdvancingByHandMovesOneStep) {
    ASSERT_TRUE(start_sequence("PAUSES"));
    for (const double expected : {2.0, 3.0, 3.0}) {
        advance_sequence_by_hand();
        EXPECT_EQ(world.scale, expected);
    }
    EXPECT_TRUE(sequence_running()) << "it waits after its last step";
}

// The reload empties and refills the tables under the running step; sanitizers see any use of what
// it freed.
TEST_F(Sequences, AReloadWhileAStepRunsFreesNothingInUse) {
    set_command_handler<std::string>(COMMAND_SET_LANDING_SITE, [](const std::string&) {
        clear_command_set_slot(PROGRAM_SLOT);
        clear_sequence_slot(PROGRAM_SLOT);
        read_command_def_file(shows_fixture(), PROGRAM_SLOT);
    });
    ASSERT_TRUE(start_sequence("RELOAD"));
    EXPECT_EQ(world.scale, 7) << "the step went on after the reload";
    EXPECT_FALSE(sequence_running()) << "a reload drops the running sequence";
    pass(0);
    pass(2);
    EXPECT_EQ(world.scale, 7);
    ASSERT_TRUE(start_sequence("RELOAD")) << "the reloaded table serves again";

    // Between two passes of a running transition, as a language change on the timer thread does.
    ASSERT_TRUE(start_sequence("SHOW"));
    pass(0);
    pass(1);
    clear_sequence_slot(PROGRAM_SLOT);
    read_command_def_file(shows_fixture(), PROGRAM_SLOT);
    take_records();
    pass(10);
    EXPECT_FALSE(sequence_running());
    EXPECT_TRUE(take_records().empty()) << "the dropped sequence's transition went with it";
}

TEST(SequenceSteps, AdvanceAndSetStayInsideTheSteps) {
    kvl_sequence s;
    s.steps.resize(2);
    s.states.resize(2);
    s.states[1].scale = 5;
    s.end_state.scale = 9;
    EXPECT_TRUE(sequence_advance(s));
    EXPECT_FALSE(sequence_advance(s));
    EXPECT_EQ(s.current_step, 1);
    EXPECT_FALSE(set_current_step(s, 2));
    EXPECT_FALSE(set_current_step(s, -1));
    EXPECT_TRUE(set_current_step(s, 0));
    EXPECT_EQ(s.current_step, 0);
    EXPECT_EQ(get_state(s, 1).scale, 5);
    EXPECT_EQ(get_state(s, 2).scale, 9) << "past the last step: the end state";
}

}  // namespace
