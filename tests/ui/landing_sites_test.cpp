// The landing commands above the scene: a new site or location brings its skylines, and an unknown
// initial site keeps the current one. The sites are the scene's location fixtures.
#include "ui/landing_sites.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "gfx/ui_strings.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "support/location_fixtures.h"
#include "surface/skylines.h"

namespace {

class LandingSites : public landing_sites_fixture {
  protected:
    void SetUp() override {
        reset_skyline_slots();
        landing_sites_fixture::SetUp();
    }
    void TearDown() override {
        landing_sites_fixture::TearDown();
        reset_skyline_slots();
    }
    void land(const std::string& key) override { set_landing_site(key); }
};

TEST_F(LandingSites, ASiteBringsItsSkylinesAndAMoveThoseOfItsPoint) {
    set_landing_site("HARBOUR");
    EXPECT_EQ(current_landing_site_key(), "HARBOUR");
    EXPECT_EQ(time_zone(), 9);
    const skyline_info day = skyline_slot(SKYLINE_DAY), night = skyline_slot(SKYLINE_NIGHT);
    EXPECT_EQ(day.file_name, "harbour_day.png");
    EXPECT_TRUE(day.load_pending);
    EXPECT_EQ(day.height, 12);
    EXPECT_EQ(day.azimuth, 30);
    EXPECT_EQ(night.file_name, "harbour_night.png");
    EXPECT_EQ(night.height, 10);

    set_landing_site("SUMMIT");  // a site without skylines empties both slots
    for (const int slot : {SKYLINE_DAY, SKYLINE_NIGHT}) {
        EXPECT_FALSE(skyline_slot(slot).load_pending) << slot;
        EXPECT_TRUE(skyline_slot(slot).clear_pending) << slot;
    }

    // Within the harbour's skyline area the harbour's panoramas return; the site stays the summit.
    move_current_location(139.77f, 35.62f);
    EXPECT_EQ(current_landing_site_key(), "SUMMIT");
    EXPECT_EQ(current_location().longitude, 139.77f);
    EXPECT_EQ(skyline_slot(SKYLINE_DAY).file_name, "harbour_day.png");
    EXPECT_TRUE(skyline_slot(SKYLINE_DAY).load_pending);

    // At start-up the current location chooses them the same way.
    move_location_to(-155.47f, 19.82f);
    set_current_location();
    EXPECT_TRUE(skyline_slot(SKYLINE_DAY).clear_pending);
    move_location_to(139.77f, 35.62f);
    set_current_location();
    EXPECT_TRUE(skyline_slot(SKYLINE_DAY).load_pending);
}

TEST_F(LandingSites, AnUnknownSiteThrowsForCommandsAndIsReportedAtProgramStart) {
    set_landing_site("HARBOUR");
    EXPECT_THROW(set_landing_site("MOON_BASE"), std::out_of_range);
    EXPECT_EQ(current_landing_site_key(), "HARBOUR");
    EXPECT_EQ(skyline_slot(SKYLINE_DAY).file_name, "harbour_day.png");

    testing::internal::CaptureStderr();
    set_initial_landing_site("MOON_BASE");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("MOON_BASE"), std::string::npos) << said;
    EXPECT_EQ(current_landing_site_key(), "HARBOUR");

    set_initial_landing_site("SUMMIT");
    EXPECT_EQ(current_landing_site_key(), "SUMMIT");
}

}  // namespace
