// Kovalu on a copy of the default data set: Commands > A tour of the planets, chosen from the menu
// bar, rests at the Earth and then flies to Mars: all through the transition the view follows a point
// on its way from the Earth to Mars, nearer Mars frame by frame, and the frames drawn change.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/menu_bar.h"
#include "scene/object_positions.h"
#include "script/object_table.h"
#include "script/sequences.h"
#include "script/view_params.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

class PlanetTourRun : public x_input_run {
  protected:
    PlanetTourRun() : x_input_run("kvl_planet_tour_run") {}
};

// The id of the menu bar's item of that text, searched through every sub-menu.
std::optional<int> menu_item_id(menu_handle menu, const std::string& text) {
    for (const menu_entry& e : menu_entries(menu)) {
        if (e.kind == menu_entry_kind::command && e.text == text) return e.id;
        if (e.kind == menu_entry_kind::submenu)
            if (std::optional<int> inner = menu_item_id(e.child, text)) return inner;
    }
    return std::nullopt;
}

// One frame of the flight: how far the point the view follows has come from the Earth toward Mars
// (0 to 1; -1 while the view follows no such point), and where the eye stood.
struct flight_frame {
    double progress = -1;
    vector3<double> eye;
};

flight_frame frame_now() {
    const std::lock_guard lock(scene_lock());
    flight_frame f;
    f.eye = scene_view_context(current_display_mode()).eye_position;
    if (get_mode(TARGET) != floating_object_index()) return f;
    const vector3<double> earth = get_object_position(scene_object(find_object_index("PLNT_EARTH")));
    const vector3<double> mars = get_object_position(scene_object(find_object_index("PLNT_MARS")));
    const vector3<double> way = mars - earth;
    f.progress = dot(floating_position - earth, way) / dot(way, way);
    return f;
}

}  // namespace

TEST_F(PlanetTourRun, TheTourFliesFromTheEarthToMarsThroughItsTransition) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct {
        bool focused = false, chosen = false, at_earth = false, in_transition = false;
        std::vector<flight_frame> flight;
        int pictures = 0;
    } seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        if (!settle()) return;
        std::optional<int> tour;
        {
            const std::lock_guard lock(scene_lock());
            tour = menu_item_id(current_menu_bar().bar, "A tour of the planets");
        }
        if (!tour) return;
        post_to_main_window(message_kind::command, *tour);
        seen.chosen = wait_for([] { return sequence_running(); }, 60s);
        const int earth = find_object_index("PLNT_EARTH");
        seen.at_earth = wait_for([earth] { return drawn_signature().target == earth; }, 60s);
        seen.in_transition = wait_for([] { return sequence_in_transition_step(); }, 60s);
        // Each frame of the transition, and two pictures on the way.
        while (seen.in_transition && sequence_in_transition_step() && seen.flight.size() < 400) {
            next_frame();
            seen.flight.push_back(frame_now());
            const double p = seen.flight.back().progress;
            if ((seen.pictures == 0 && p > 0.3) || (seen.pictures == 1 && p > 0.6)) {
                picture shown;
                if (capture("tour_flight_" + std::to_string(seen.pictures) + ".png", shown)) ++seen.pictures;
            }
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(seen.chosen) << "the menu bar's tour item started no sequence";
    EXPECT_TRUE(seen.at_earth) << "the tour does not start at the Earth";
    ASSERT_TRUE(seen.in_transition) << "the tour never came to a transition";
    ASSERT_GE(seen.flight.size(), 4u) << "too few frames of the transition to watch";
    int between = 0, onward = 0, moved = 0;
    for (size_t i = 0; i < seen.flight.size(); ++i) {
        const flight_frame& f = seen.flight[i];
        between += f.progress > 0.05 && f.progress < 0.95;
        if (i == 0) continue;
        onward += f.progress > seen.flight[i - 1].progress;
        moved += (f.eye - seen.flight[i - 1].eye).norm() > 0;
    }
    EXPECT_GE(between, 2) << "the view never followed a point between the Earth and Mars";
    EXPECT_GE(onward, 2) << "the point the view follows does not come nearer Mars";
    EXPECT_GE(moved, 2) << "the view stands still through the transition";
    EXPECT_EQ(seen.pictures, 2) << "no pictures on the way";
}
