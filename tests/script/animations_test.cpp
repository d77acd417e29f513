/*
 * Checks the animation runner. add_animation registers an animation, and each step_animations pass
 * advances every registered animation by the time since the previous pass. It calls update while
 * the animation runs and finish once its accumulated time reaches its duration, after which the
 * animation is gone. The fixture replaces platform_calls.now_100ns with the counter fake_now,
 * which pass() moves forward, so time advances only as the test says. noting_animation logs each
 * proceed, update and finish, and take_effects shows the redraws asked for; other cases cover
 * removal during a pass, ids, screen fades and the display machine role.
 */
#include "script/animations.h"
#include "script/platform_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/value_commands.h"
#include "script/view_params.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

// Time in units of 100 ns, the unit now_100ns returns.
int64_t fake_now = 0;

// An animation that notes what was done to it, with the dt it was last advanced by.
struct noting_animation : animation_base {
    std::string name;
    std::vector<std::string>* log = nullptr;
    animation_base* on_finish = nullptr;  // registered from finish(), as a sequence's next step is

    noting_animation(std::string n, float d, std::vector<std::string>& l) : name(std::move(n)), log(&l) {
        duration = d;
    }
    bool proceed(const float& dt) override {
        // dt is logged in whole milliseconds, rounded: 0.25 s gives "dt 250".
        log->push_back(name + " dt " + std::to_string(int(dt * 1000 + 0.5f)));
        return animation_base::proceed(dt);
    }
    void update() override { log->push_back(name + " update"); }
    void finish() override {
        log->push_back(name + " finish");
        // std::exchange clears on_finish as it hands the follower over, so the follower is added
        // only once.
        if (on_finish) add_animation(std::exchange(on_finish, nullptr));
    }
};

class Animations : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        register_value_commands();
        clear_animations();
        fake_now = 1'000'000;
        // 1 is the fully shown screen and 0 is black, as the fade test reads them.
        screen_fade_level = 1;
    }
    void TearDown() override {
        clear_animations();
        screen_fade_level = 1;
        state_engine_test::TearDown();
    }
    // One main-loop pass, `seconds` after the previous one.
    static void pass(double seconds) {
        // Seconds become whole 100-ns ticks, rounded: 0.25 s adds 2,500,000.
        fake_now += int64_t(seconds * 1e7 + 0.5);
        step_animations();
    }

    // Members are built before the constructor body runs, so clock is made from platform_calls
    // before now_100ns is replaced.
    seam_guard<platform_services> clock{platform_calls};
    std::vector<std::string> log;

  public:
    Animations() {
        platform_calls.now_100ns = [] { return fake_now; };
    }
};

TEST_F(Animations, TheFirstPassOnlyStartsTheClockAndLaterPassesAdvanceByTheTimeBetween) {
    add_animation(new noting_animation("a", 1.0f, log));
    // The first pass after registration has no earlier time to measure from, so five seconds pass
    // without a log entry.
    pass(5);
    EXPECT_TRUE(log.empty());
    pass(0.25);
    pass(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a dt 250", "a update", "a dt 500", "a update"}));
    EXPECT_EQ(take_effects(), (std::vector<std::string>{"redraw", "redraw"}));
    pass(0.25);
    // 0.25 + 0.5 + 0.25 makes 1.0 s on the fourth pass, which equals the duration, so that pass
    // finishes the animation and the fifth finds it gone and asks for no redraw.
    pass(0.25);
    EXPECT_EQ(log.back(), "a finish") << "finishes where the accumulated time reaches the duration";
    EXPECT_EQ(take_effects(), (std::vector<std::string>{"redraw"})) << "removed after its last pass";
}

TEST_F(Animations, ADurationOfZeroFinishesOnItsFirstPassWithoutAnUpdate) {
    add_animation(new noting_animation("a", 0.0f, log));
    pass(0);
    pass(0);
    // The second pass advances by 0 and already reaches the zero duration, so finish follows
    // without an update.
    EXPECT_EQ(log, (std::vector<std::string>{"a dt 0", "a finish"}));
    pass(0.1);
    EXPECT_EQ(log.size(), 2u) << "no longer registered";
}

TEST_F(Animations, OneRegisteredInsideFinishRunsInTheSamePassAndIdsNeverRepeat) {
    auto* first = new noting_animation("a", 0.1f, log);
    first->on_finish = new noting_animation("b", 1.0f, log);
    const int id = add_animation(first);
    pass(0);
    pass(0.2);
    // b, registered inside a's finish, is advanced in the same pass by the same 0.2 s.
    EXPECT_EQ(log, (std::vector<std::string>{"a dt 200", "a finish", "b dt 200", "b update"}));
    // b holds the id after a's. The second removal finds nothing, and the next animation still
    // gets a new id rather than a freed one.
    remove_animation(id + 1);
    remove_animation(id + 1);
    EXPECT_EQ(add_animation(new noting_animation("c", 1.0f, log)), id + 2);
}

TEST_F(Animations, RemovingAnotherDuringAPassSkipsItAndDeletesItAfterwards) {
    struct remover : animation_base {
        int victim = -1;
        void update() override { remove_animation(victim); }
    };
    auto* first = new remover;
    first->duration = 10;
    const int first_id = add_animation(first);
    const int victim = add_animation(new noting_animation("v", 10.0f, log));
    first->victim = victim;
    pass(0);
    // The remover, registered first, removes the victim in its first update, so the victim never
    // proceeds and logs nothing.
    pass(0.1);
    pass(0.1);
    EXPECT_TRUE(log.empty());
    // The remover's duration of 10 s is never reached, so it is removed by hand.
    remove_animation(first_id);
}

TEST_F(Animations, ScreenFadesEndExactlyAtBlackAndFullAndTheLaterOneWritesLast) {
    start_fade_out();
    pass(0);
    pass(0.5);
    // The level fell by 0.25 in 0.5 s, so the fade-out drops 0.5 per second and takes 2 s from
    // full to black.
    EXPECT_FLOAT_EQ(screen_fade_level, 0.75f);
    pass(1.7);
    pass(0.3);
    // 2.5 s have passed, more than 2, and the level ends exactly at 0.
    EXPECT_EQ(screen_fade_level, 0.0f);
    start_fade_out();
    pass(1.0);
    start_fade_in();
    pass(0.6);
    // Both fades run in this pass. The fade-in, 0.6 s at 0.5 per second, gives 0.3, and its value
    // is written after the fade-out's.
    EXPECT_FLOAT_EQ(screen_fade_level, 0.3f) << "the fade-in, registered later, writes last";
    pass(2.0);
    // The fade-in passes its 2 s and ends exactly at 1.
    EXPECT_EQ(screen_fade_level, 1.0f);
}

TEST_F(Animations, ADisplayMachineAsksForNoRedraw) {
    // The animation still advances, but take_effects shows no redraw request.
    const scoped_machine_role display(machine_role::display_machine);
    add_animation(new noting_animation("a", 1.0f, log));
    pass(0);
    pass(0.1);
    EXPECT_TRUE(take_effects().empty());
}

}  // namespace
