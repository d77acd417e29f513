// Kovalu on a copy of the default data set at a night in Tokyo: the star names of the first view, of
// the northern sky with every name shown, and of the space view zoomed out, read back from what each
// frame labelled (the planetarium's labelled stars, the space view's draw list). No name may stand
// on two stars in one frame. A clean clone has no catalogue yet: its stars and names are then made
// by the project's converter from the small sources of tests/fixtures/tools, among them names that
// the sources give twice, near the pole where they never set.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_names.h"
#include "display/scene_rendering.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/label.h"
#include "gfx/ui_strings.h"
#include "platform/messages.h"
#include "scene/z_list.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/time_commands.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"

namespace {

using namespace std::chrono_literals;

constexpr double NIGHT_IN_TOKYO = 2461388.0;  // 2026 December 13, 21 h local time (12 h TT)
constexpr int BUILT_CATALOGUE = 1000;         // more stars than the converter's test sources hold

class StarLabelsRun : public data_copy_run {
  protected:
    StarLabelsRun() : data_copy_run("kvl_star_labels_run") {}

    void SetUp() override {
        data_copy_run::SetUp();
        if (std::filesystem::exists("hip.dat")) return;
        const std::string command = "python3 " + std::string(KVL_SOURCE_DIR) +
                                    "/tools/make_default_data.py --stars-only --sources " +
                                    std::string(KVL_FIXTURES_DIR) + "/tools/sources --out . > converter.log";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the converter made no star files: " << command;
        // Without the minor-body catalogue the loading stops before the stars; an empty one holds none.
        if (!std::filesystem::exists("small_objects.dat")) std::ofstream("small_objects.dat");
    }
};

// What one frame named: each name with the stars it stood on, and how many labels it drew.
struct named_labels {
    std::map<std::string, std::set<int>> stars_of;
    int count = 0;

    void add(int star) {
        if (star < 0 || star >= star_count() || !stars[size_t(star)].show_name) return;
        stars_of[ui_text(stars[size_t(star)].name_key)].insert(star);
        ++count;
    }
    std::vector<std::string> twice() const {
        std::vector<std::string> names;
        for (const auto& [name, on] : stars_of)
            if (on.size() > 1) names.push_back(name);
        return names;
    }
};

const kvl_draw_struct& drawn_view() {
    return scene_view_context(current_display_mode());
}

named_labels planetarium_names() {
    const std::lock_guard lock(scene_lock());
    named_labels seen;
    if (drawn_view().main_mode != MODE_MAIN_PLANETARIUM) return seen;
    for (int star : planetarium_star_labels(drawn_view())) seen.add(star);
    return seen;
}

// The star labels among the entries of the last space-view list, each once (an entry that straddles
// the split distance stands in both passes).
named_labels space_view_names() {
    const std::lock_guard lock(scene_lock());
    named_labels seen;
    const kvl_draw_struct& draw = drawn_view();
    if (draw.main_mode != MODE_MAIN_SPACE || !draw.z_list) return seen;
    const z_list& list = *draw.z_list;
    std::set<int> label_objects;
    for (int k = 0; k < list.near_count; ++k) label_objects.insert(list.near_list[size_t(k)].index);
    for (int k = 0; k < list.far_count; ++k) label_objects.insert(list.far_list[size_t(k)].index);
    for (int i : label_objects) {
        const kvl_object& entry = scene_object(i);
        if (entry.kind != OBJECT_LABEL || entry.index < 0 || size_t(entry.index) >= labels.size()) continue;
        const kvl_object& owner = scene_object(labels[size_t(entry.index)].owner);
        if (owner.kind == OBJECT_STAR) seen.add(owner.index);
    }
    return seen;
}

// A frame whose lists were built after the changes made so far. The clock stands still, so a new
// date, set last, marks a frame; a view takes its date before it builds its lists, so a second date
// marks a frame begun after the first one was drawn whole (a second on for each step).
bool frame_drawn_after_now(int step) {
    for (const double seconds : {step + 0.0, step + 0.5}) {
        const double date = NIGHT_IN_TOKYO + seconds / 86400.0;
        set_time_jd_command(date);
        const bool drawn = wait_for(
            [date] {
                invalidate_window(main_window);
                return std::abs(drawn_date() - date) < 1e-9;
            },
            60s);
        if (!drawn) return false;
    }
    return true;
}

struct run_result {
    bool finished = false;
    bool built_catalogue = false;
    named_labels first_view, north, space;
    std::vector<std::string> unselected_in_first_view;
};

TEST_F(StarLabelsRun, NoStarNameStandsTwiceInAFrame) {
    run_result seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        if (first_frame_drawn(stale)) {
            seen.built_catalogue = star_count() > BUILT_CATALOGUE;
            const bool first = wait_for([] { return drawn_main_mode() == MODE_MAIN_PLANETARIUM; }, 60s) &&
                               frame_drawn_after_now(0);
            seen.first_view = planetarium_names();
            for (const auto& [name, on] : seen.first_view.stars_of)
                for (int star : on)
                    if (!is_selected(stars[size_t(star)].key)) seen.unselected_in_first_view.push_back(name);

            // Every name shown, looking north: the stars round the pole never set.
            exec_string_list_command(COMMAND_SWITCH_OFF, {"STAR_SELECT"});
            exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, 0);
            exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, 40);
            const bool north = frame_drawn_after_now(1);
            seen.north = planetarium_names();

            exec_mode_option(MODE_MAIN, MODE_MAIN_SPACE);
            exec_mode_option(TARGET, find_object_index("SUN"));
            exec_double_command(COMMAND_SET_SCALE, 300);  // parsecs: the Sun among its neighbours
            const bool space = frame_drawn_after_now(2) && drawn_main_mode() == MODE_MAIN_SPACE;
            seen.space = space_view_names();
            seen.finished = first && north && space;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished) << "a frame after a change of view never came";

    EXPECT_EQ(seen.first_view.twice(), std::vector<std::string>{}) << "in the first view";
    EXPECT_EQ(seen.unselected_in_first_view, std::vector<std::string>{}) << "names the selection leaves out";
    EXPECT_EQ(seen.north.twice(), std::vector<std::string>{}) << "looking north with every name";
    EXPECT_GE(seen.north.count, 3) << "too few names to tell";
    EXPECT_EQ(seen.space.twice(), std::vector<std::string>{}) << "in the space view at 300 pc";
    // The converter's few test stars are too faint at 300 pc for a label; the catalogue's are not.
    if (seen.built_catalogue) {
        EXPECT_GE(seen.space.count, 10);
    }
}

}  // namespace
