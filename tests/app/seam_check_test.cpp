#include "app/seam_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/body_services.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "display/video_player.h"
#include "formats/formats_services.h"
#include "gfx/gfx_services.h"
#include "scene/camera_bodies.h"
#include "scene/draw_list_services.h"
#include "scene/object_positions.h"
#include "script/platform_calls.h"
#include "script/sequence_view.h"

namespace {

// Every call through a table goes without a null check, so the program binds each entry.
TEST(Seams, EveryEntryOfEveryTableIsBound) {
    EXPECT_EQ(unbound_seam_entries(), std::vector<std::string>{});
}

TEST(Seams, AnEntryLeftNullIsNamedByItsTableAndPlace) {
    const seam_guard guard(gfx_calls);
    gfx_calls.set_ui_string = nullptr;
    const std::vector<std::string> unbound = unbound_seam_entries();
    EXPECT_NE(std::find(unbound.begin(), unbound.end(), "gfx_calls entry 2"), unbound.end());
}

// Whether the check names the table's first entry once the table is emptied; the table is put back
// as it was.
template <class Table>
bool checked(Table& table, const std::string& name) {
    const seam_guard guard(table);
    std::memset(static_cast<void*>(&table), 0, sizeof table);  // some entries have a default
    const std::vector<std::string> unbound = unbound_seam_entries();
    return std::find(unbound.begin(), unbound.end(), name + " entry 0") != unbound.end();
}

// Each function pointer bound at start-up is one the check looks at.
TEST(Seams, TheCheckCoversEveryTableBoundAtStartUp) {
    EXPECT_TRUE(checked(solar_body_services, "solar_body_services"));
    EXPECT_TRUE(checked(time_change_calls, "time_change_calls"));
    EXPECT_TRUE(checked(gfx_calls, "gfx_calls"));
    EXPECT_TRUE(checked(formats_calls, "formats_calls"));
    EXPECT_TRUE(checked(draw_list_calls, "draw_list_calls"));
    EXPECT_TRUE(checked(object_position_calls, "object_position_calls"));
    EXPECT_TRUE(checked(camera_body_calls, "camera_body_calls"));
    EXPECT_TRUE(checked(video_player_calls, "video_player_calls"));
    EXPECT_TRUE(checked(platform_calls, "platform_calls"));
    EXPECT_TRUE(checked(sequence_view_calls, "sequence_view_calls"));
}

}  // namespace
