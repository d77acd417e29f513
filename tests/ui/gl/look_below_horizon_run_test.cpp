// Kovalu on a copy of the default data set, landed in Tokyo on 2026-12-15 at 19:52 local time, when
// Jupiter stands 17 degrees below the horizon: View target > Jupiter turns the view onto it, and the
// first item of the View target menu then ends the following. The look the program chose keeps the
// ground whole as the following did: below the horizon the frame is dark and empty, and stays so
// after F7 steps the time back; a look of the user's own below the horizon still thins the ground.
// Each view read back from the drawn frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/menu_bar.h"
#include "platform/messages.h"
#include "scene/navigation.h"
#include "script/object_table.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

constexpr int MENU_TARGET_MOON = 12100, MENU_VIEW_TARGET_JUPITER = 13005, MENU_VIEW_TARGET_END = 13800;

// The names, lines and stars stay on: below the horizon they are what a thinned ground shows.
constexpr const char* COMMAND_SETS = R"(
DefCommandSet[TEST_JUPITER_SET]
	SetDateTime(2026/12/15 19:52:0.0 9)
	SwitchOff(DATE_DISP, SUBTITLES_DISP, INFO_WINDOW_DISP)

DefCommandSet[TEST_LOOK_FURTHER_DOWN]
	SetPlanetariumLatitude(-25)
)";

class LookBelowHorizonRun : public program_sets_run {
  protected:
    LookBelowHorizonRun() : program_sets_run("kvl_look_below_horizon_run", COMMAND_SETS) {}
};

float view_altitude_now() {
    const std::lock_guard lock(scene_lock());
    return planetarium_latitude;
}

std::string menu_text(int id) {
    const std::lock_guard lock(scene_lock());
    const std::optional<menu_entry> item = find_menu_item(current_menu_bar().bar, id);
    return item ? item->text : std::string();
}

// The pixels of a picture 45 degrees high centred `view_altitude` degrees below the horizon that show
// anything, from 10 degrees under the horizon (below the compass letters) down to the bottom edge; -1 when it
// was not captured.
int lit_below_horizon(const std::string& name, float view_altitude) {
    picture p;
    if (!capture(name, p)) return -1;
    const double per_degree = p.height() / 2.0 / std::tan(22.5 * M_PI / 180) * M_PI / 180;
    const int top = std::max(0, p.height() / 2 - int((-view_altitude - 10) * per_degree));
    int lit = 0;
    for (int y = top; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.brightest(x, y) > 40) ++lit;
    return lit;
}

struct seen_look {
    bool focused = false, landed = false, following = false, ended = false, stepped = false;
    float altitude = 0, altitude_after = 1;
    int lit_after_end = -1, lit_after_step = -1, lit_own_look = -1;
    std::string item;
};

void look_at_jupiter_and_end(seen_look& seen) {
    run_set("TEST_JUPITER_SET");
    const key_press f2 = press_function_key(2, false);
    seen.landed = f2.seen_down && f2.seen_up && settle();
    run_set("TEST_JUPITER_SET");  // F2 brings the captions back
    // Target > Moon does nothing while one stands on the Earth; the View target item then ends
    // the following of Jupiter, whatever the Target menu was given.
    post_to_main_window(message_kind::command, MENU_TARGET_MOON);
    post_to_main_window(message_kind::command, MENU_VIEW_TARGET_JUPITER);
    const int jupiter = find_object_index("PLNT_JUPITER");
    seen.following = wait_for([jupiter] { return get_mode(VIEW_TARGET) == jupiter; }, 60s) && settle();
    seen.altitude = view_altitude_now();
    seen.item = menu_text(MENU_VIEW_TARGET_END);
    post_to_main_window(message_kind::command, MENU_VIEW_TARGET_END);
    seen.ended = wait_for([] { return get_mode(VIEW_TARGET_MODE) == 0; }, 60s) && settle();
    seen.altitude_after = view_altitude_now();
    seen.lit_after_end = lit_below_horizon("jupiter_look_ended.png", seen.altitude_after);
}

}  // namespace

TEST_F(LookBelowHorizonRun, TheProgramsLookOntoASetBodyKeepsTheGroundAndTheUsersOwnThinsIt) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    seen_look seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        look_at_jupiter_and_end(seen);
        const key_press f7 = press_function_key(7);
        seen.stepped = f7.seen_down && f7.seen_up && f7.drawn && settle();
        seen.lit_after_step = lit_below_horizon("jupiter_look_an_hour_before.png", seen.altitude_after);
        run_set_settled("TEST_LOOK_FURTHER_DOWN");
        seen.lit_own_look = lit_below_horizon("own_look_below_horizon.png", -25);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused);
    EXPECT_TRUE(seen.landed);
    ASSERT_TRUE(seen.following);
    EXPECT_LT(seen.altitude, -15) << "Jupiter stands well below the horizon";
    ASSERT_TRUE(seen.ended);
    EXPECT_NE(seen.item.find("following"), std::string::npos)
        << "the item that ends the following reads \"" << seen.item << "\"";
    EXPECT_EQ(seen.altitude_after, seen.altitude) << "the view stays where the following left it";
    EXPECT_EQ(seen.lit_after_end, 0) << "no star, line or name shows through the ground";
    EXPECT_TRUE(seen.stepped);
    EXPECT_EQ(seen.lit_after_step, 0) << "after F7 the ground still hides the sky under it";
    EXPECT_GT(seen.lit_own_look, 200) << "the user's own look below the horizon sees through the ground";
}
