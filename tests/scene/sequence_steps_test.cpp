/*
 * Sequences are tested here: blends between two saved scene states, shows read from a definition
 * fixture, pauses, and starting, stopping, advancing and reloading while a step runs. The fixture
 * replaces the platform clock with fake_now, which pass advances before calling step_animations,
 * so each test controls exactly how much time every main-loop pass sees. SetOrientation is
 * redirected into observer, and every other command is checked through the ids that take_records
 * returns or the strings that take_effects returns. Each check drains those queues first, so it
 * compares only what the passes since then produced.
 */
#include "scene/sequence_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/fixed_objects.h"
#include "scene/scene_command_handlers.h"
#include "scene/scene_state.h"
#include "scene/state_blend.h"
#include "script/animations.h"
#include "script/command_def_file.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/sequences.h"
#include "script/submodes.h"
#include "script/transition_profile.h"
#include "support/command_effects.h"
#include "support/machine_role.h"

namespace {

using calls = std::vector<std::string>;

// The fake clock's time in 100 ns units; SetUp starts it at 1,000,000, which is 0.1 s.
int64_t fake_now = 0;
// The last quaternion given to SetOrientation; it is reset to the default before each test or
// case.
quaternion<double> observer;  // what the fake scene holds

std::string shows_fixture() {
    return std::string(KVL_FIXTURES_DIR) + "/script/shows.kvd";
}

// "A_OBJ" at 3 and "B_OBJ" at 4, fixed points at (2, 0, 0) and (0, 4, 0); the fixed points and the
// table go with it.
struct two_fixed_objects {
    // Three planets are registered and erased first so that the two named fixed points take
    // indices 3 and 4, which the tests use as targets.
    two_fixed_objects() {
        clear_scene_objects();
        for (int i = 0; i < 3; ++i) erase_object(register_object(kvl_object(OBJECT_PLANET, 0, 0, 0), ""));
        register_object(kvl_object(OBJECT_FIXED_POINT, add_fixed_object({2, 0, 0}, 0), 0, 0), "A_OBJ");
        register_object(kvl_object(OBJECT_FIXED_POINT, add_fixed_object({0, 4, 0}, 0), 0, 0), "B_OBJ");
    }
    // saved was copied by its member initializer before the constructor body added the two points,
    // so assigning it back removes them.
    ~two_fixed_objects() {
        clear_scene_objects();
        fixed_objects = saved;
    }
    std::vector<fixed_object> saved = fixed_objects;
};

// Where a transition of `duration` seconds with one-second ramps turns the orientation at t.
quaternion<double> turned(const quaternion<double>& q0, const quaternion<double>& q1, float t, float duration,
                          int turns) {
    // The tests compare observer exactly, so the expected value is built through the same profile
    // and slerp calls that a running transition makes.
    return slerp_with_extra_rotation(q0, q1, transition_progress(make_transition_profile(1, 1, duration), t),
                                     turns);
}

// Mode options as "19 mode=value", every other record by its id.
calls describe(const std::vector<command_record>& records) {
    // Example: a kind 16 record with id 19 whose 8 bytes hold mode 15 and value 3 reads as "19
    // 15=3". memcpy reads the two int32 values without assuming the payload is aligned.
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

double farthest_part(const quaternion<double>& a, const quaternion<double>& b) {
    // The largest difference between matching components; q and -q, which are the same rotation,
    // still count as far apart.
    return std::max({std::abs(a.w - b.w), std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

bool seen(const calls& list, const std::string& call) {
    return std::find(list.begin(), list.end(), call) != list.end();
}

class Sequences : public command_engine_test {
  protected:
    // The clock is replaced before fake_now is set; the show fixture is read into PROGRAM_SLOT,
    // and the sub-mode is set to sequence so that pauses count time.
    void SetUp() override {
        command_engine_test::SetUp();
        clear_animations();
        // The lambda reads fake_now on every call, so each pass changes what the clock returns.
        platform_calls.now_100ns = [] { return fake_now; };
        fake_now = 1'000'000;
        observer = {};
        run_sequence_at_exit = true;
        set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION,
                                                [](const quaternion<double>& q) { observer = q; });
        init_floating_object();
        ASSERT_TRUE(read_command_def_file(shows_fixture(), PROGRAM_SLOT));
        mode_array[MODE_SUBMODE] = SUBMODE_SEQUENCE;
    }
    void TearDown() override {
        // The running sequence is forgotten before the animations are cleared, so that no cleared
        // animation stays referenced.
        forget_running_sequence();
        clear_animations();
        set_view_change_orientation(saved_view_change);
        clear_sequence_slot(PROGRAM_SLOT);
        run_sequence_at_exit = true;
        command_engine_test::TearDown();
    }
    // One main-loop pass, `seconds` after the previous one.
    static void pass(double seconds) {
        // Seconds become 100 ns ticks, rounded to the nearest: 2.5 s adds 25,000,000.
        fake_now += int64_t(seconds * 1e7 + 0.5);
        step_animations();
    }

    // The record that makes the scene's floating point the target.
    static std::string target_floating_point() { return "19 15=" + std::to_string(floating_object_index()); }

    // Members are destroyed in reverse order after TearDown: the fixed points first, then the
    // clock guard puts platform_calls back, and the role ends last.
    scoped_machine_role role{machine_role::controller};
    seam_guard<platform_services> clock{platform_calls};
    two_fixed_objects objects;
    // Taken before the test changes the view change orientation, so TearDown can put it back.
    quaternion<double> saved_view_change = get_view_change_orientation();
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
            // The floating point is the midpoint of A at (2, 0, 0) and B at (0, 4, 0).
            EXPECT_EQ(floating_position, (vector3<double>{1, 2, 0})) << "halfway between A and B";
        }
    }
}

TEST_F(Sequences, AHeadBlendsTowardTheIdentityWhenTheViewTargetIsLeft) {
    kvl_state_object from, to;
    // {0, 1, 0, 0} is a half turn about x; halfway toward the identity the slerp gives a quarter
    // turn, with w = x = sqrt(0.5).
    from.head_orientation = {0, 1, 0, 0};
    interpolate_state(from, to, 2.5f, 5);
    EXPECT_TRUE(seen(describe(take_records()), "77"));
    const quaternion<double> halfway = get_view_change_orientation();
    EXPECT_NEAR(halfway.w, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(halfway.x, std::sqrt(0.5), 1e-9);
    const quaternion<double> marker{0, 0, 1, 0};
    // The marker shows that the final blend only issues record 77 and does not overwrite the view
    // change orientation.
    set_view_change_orientation(marker);
    interpolate_state(from, to, 5, 5);
    EXPECT_TRUE(seen(describe(take_records()), "77"));
    EXPECT_EQ(get_view_change_orientation(), marker) << "at the end only the reset runs";
}

TEST_F(Sequences, AShowRunsItsTransitionsWithTheExtraTurnsOfTheirOwnStep) {
    // Starting SHOW applies its first state at once: target 3 and a transition step in progress.
    ASSERT_TRUE(start_sequence("SHOW"));
    EXPECT_EQ(get_mode(TARGET), 3);
    EXPECT_TRUE(sequence_in_transition_step());
    const quaternion<double> start = get_scene_camera().orientation, flipped{0, 0, 0, 1};
    take_records();
    take_effects();
    pass(0);
    pass(2.5);
    EXPECT_EQ(describe(take_records()), (calls{"105", target_floating_point(), "74", "91"}));
    // The exact match with one extra turn, together with the mismatch with none, shows that the
    // step's own turn count was used.
    EXPECT_EQ(observer, turned(start, flipped, 2.5f, 5, 1)) << "with the step's extra turn";
    EXPECT_NE(observer, turned(start, flipped, 2.5f, 5, 0));
    pass(2.5);
    const calls finished = describe(take_records());
    ASSERT_GE(finished.size(), 3u);
    EXPECT_EQ(calls(finished.begin(), finished.begin() + 3), (calls{"19 15=4", "74", "76"}))
        << "the blend's end, then the head reset as the view target moved";
    EXPECT_EQ(get_mode(TARGET), 4);
    // The 2.5 s left over from the ending pass plus this 1 s puts the second transition at 3.5 s
    // of its 10 s, moving from flipped toward the identity.
    pass(1);
    // The pass that ended the first transition gave the second its 2.5 s too.
    EXPECT_EQ(observer, turned(flipped, {1, 0, 0, 0}, 3.5f, 10, 0))
        << "the next step starts again from no extra turn";
    // An unknown name returns false.
    EXPECT_FALSE(start_sequence("NO_SUCH_SHOW"));
    EXPECT_TRUE(sequence_running()) << "an unknown name leaves the running one alone";
}

// A pause is frozen outside the sequence sub-mode yet keeps asking for redraws; inside it, a 2.5 s
// pause finishes on the pass where the accumulated time reaches 2.5 s.
TEST_F(Sequences, APauseCountsOnlyInTheSequenceSubMode) {
    // In the normal sub-mode the pause gains no time at all.
    mode_array[MODE_SUBMODE] = SUBMODE_NORMAL;
    auto* pause = new animation_seq_pause;
    pause->duration = 2.5f;
    add_animation(pause);
    take_effects();
    pass(0);
    pass(1);
    EXPECT_EQ(pause->elapsed, 0.0f);
    EXPECT_EQ(take_effects(), calls{"redraw"});
    mode_array[MODE_SUBMODE] = SUBMODE_SEQUENCE;
    // Back in the sequence sub-mode, 1 + 1 s is not yet 2.5 s, so the pause is still running.
    pass(1);
    pass(1);
    EXPECT_FALSE(pause->finished);
    pass(0.5);
    pass(0.1);
    EXPECT_EQ(take_effects(), (calls{"redraw", "redraw", "redraw"}));
}

TEST_F(Sequences, TheStartSequenceCommandEntersTheSubModeAndStartsTheFirstStep) {
    // The scene handlers give COMMAND_START_SEQUENCE its real effect, and a second fixture
    // replaces the tables in the slot.
    register_scene_command_handlers();
    mode_array[MODE_SUBMODE] = SUBMODE_NORMAL;
    ASSERT_TRUE(
        read_command_def_file(std::string(KVL_FIXTURES_DIR) + "/script/transition.kvd", PROGRAM_SLOT));
    take_records();
    exec_command(COMMAND_START_SEQUENCE, std::string("GLIDE"));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_SEQUENCE);
    EXPECT_TRUE(sequence_in_transition_step()) << "the sequence started at its first step";
    EXPECT_EQ(describe(take_records()), calls{"21"}) << "the sub-mode's record, nothing else";
}

TEST_F(Sequences, LeavingTheSubModeRunsTheAtExitCommandsUnlessShiftIsHeld) {
    // Each round re-enters the sub-mode from normal. SHOW's at-exit commands set the world scale
    // to 50; with the flag false the scale stays 1.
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
    // After 0.5 s of the first pause, restarting PAUSES reruns its first step, which sets the
    // scale back to 1 and discards the old pause.
    ASSERT_TRUE(start_sequence("PAUSES"));
    pass(0);
    pass(0.5);
    world.scale = 0;
    ASSERT_TRUE(start_sequence("PAUSES"));
    EXPECT_EQ(world.scale, 1);
    pass(0.6);
    EXPECT_EQ(world.scale, 1) << "the first start's pause would have ended here";
    // Only the new pause ends here, after 1.1 s in total, and the next step sets the scale to 2.
    pass(0.5);
    EXPECT_EQ(world.scale, 2);
    stop_sequence();
    pass(5);
    EXPECT_EQ(world.scale, 2) << "nothing runs after the stop";
}

// Stopped at any point, the running step's pause or transition ends where it was going: a flight
// lands at B at its full scale. No later step starts, and the at-exit commands come after the end.
TEST_F(Sequences, StoppingEndsTheRunningStepWhereItWasGoing) {
    // A finished flight leaves the flown orientation, and the at-exit commands then replace it
    // unless they are skipped. In the last case the flight had ended before the stop, so the next
    // step's SetLandingSite had already started.
    const quaternion<double> flown{0, 0, 0, 1}, at_exit{0, 1, 0, 0};
    const struct {
        const char* name;
        std::vector<double> passes;  // seconds between passes before the stop
        bool run_at_exit;
        quaternion<double> orientation;
        calls steps_started;
    } cases[] = {
        {"flight stopped halfway", {0, 2}, true, at_exit, {}},
        {"flight stopped before its first pass", {}, true, at_exit, {}},
        {"flight stopped halfway with Shift held", {0, 2}, false, flown, {}},
        {"pause at B stopped", {0, 3.9, 0.2}, true, at_exit, {"SetLandingSite AT_B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        observer = {};
        take_effects();
        ASSERT_TRUE(start_sequence("FLIGHT"));
        for (const double seconds : c.passes) pass(seconds);
        run_sequence_at_exit = c.run_at_exit;
        stop_sequence();
        // The flag is put back right after the stop so that the next case starts with the at-exit
        // commands on.
        run_sequence_at_exit = true;
        EXPECT_EQ(get_mode(TARGET), 4) << "landed at B";
        EXPECT_DOUBLE_EQ(world.scale, 40);
        EXPECT_LT(farthest_part(observer, c.orientation), 1e-9)
            << observer.w << " " << observer.x << " " << observer.y << " " << observer.z;
        EXPECT_FALSE(sequence_running());
        EXPECT_FALSE(animations_running()) << "the step's animation ended with it";
        // A long pass after the stop shows that no later step starts; SetLandingSite effects from
        // before the stop are still counted.
        pass(10);
        calls started;
        for (const std::string& e : take_effects())
            if (e.rfind("SetLandingSite", 0) == 0) started.push_back(e);
        EXPECT_EQ(started, c.steps_started);
    }
}

TEST_F(Sequences, AdvancingByHandMovesOneStep) {
    ASSERT_TRUE(start_sequence("PAUSES"));
    // Each hand advance runs one step, setting the scale to 2 and then 3; at the last step the
    // third advance changes nothing.
    for (const double expected : {2.0, 3.0, 3.0}) {
        advance_sequence_by_hand();
        EXPECT_EQ(world.scale, expected);
    }
    EXPECT_TRUE(sequence_running()) << "it waits after its last step";
}

// The reload empties and refills the tables under the running step; sanitizers see any use of what
// it freed.
TEST_F(Sequences, AReloadWhileAStepRunsFreesNothingInUse) {
    // While the RELOAD sequence runs its step, the SetLandingSite handler empties and refills both
    // tables in the slot.
    set_command_handler<std::string>(COMMAND_SET_LANDING_SITE, [](const std::string&) {
        clear_command_set_slot(PROGRAM_SLOT);
        clear_sequence_slot(PROGRAM_SLOT);
        read_command_def_file(shows_fixture(), PROGRAM_SLOT);
    });
    ASSERT_TRUE(start_sequence("RELOAD"));
    // The step finished its remaining commands after the reload, but the sequence itself was
    // dropped, so later passes change nothing.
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
    // Reloading between passes drops the running SHOW, and the 10 s pass that would have finished
    // its transition issues no records.
    clear_sequence_slot(PROGRAM_SLOT);
    read_command_def_file(shows_fixture(), PROGRAM_SLOT);
    take_records();
    pass(10);
    EXPECT_FALSE(sequence_running());
    EXPECT_TRUE(take_records().empty()) << "the dropped sequence's transition went with it";
}

}  // namespace
