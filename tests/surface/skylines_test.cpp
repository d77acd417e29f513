// Which site's skylines a point gets, and how the two slots follow the choices.
#include <erfa.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/angle_units.h"
#include "surface/skylines.h"

namespace {

location site(float lon, float lat, float radius, const char* day, const char* night = "") {
    location l;
    l.longitude = lon;
    l.latitude = lat;
    l.skyline_area_radius = radius;
    l.day_skyline = day;
    l.night_skyline = night;
    l.day_skyline_height = 15;
    l.night_skyline_azimuth = 30;
    return l;
}

TEST(SkylineChoice, NearestSiteWhoseAreaHoldsThePoint) {
    const std::vector<location> sites = {site(10, 40, 0.05f, "far.png"), site(10.2f, 40.1f, 0.05f, "near.png"),
                                         site(11, 41, 0, "own.png"), site(0, 0, 1, "", "")};
    struct row {
        float lon, lat;
        const char* day;
    } rows[] = {{10.25f, 40.1f, "near.png"}, {9.9f, 40, "far.png"}, {11, 41, "own.png"},
                {11.1f, 41, "near.png"},    {100, 0, ""},          {0, 0, ""}};
    for (const row& r : rows) {
        const skyline_choice c = choose_skylines(sites, r.lon, r.lat);
        EXPECT_EQ(c.day, r.day) << r.lon << " " << r.lat;
        if (c.day.empty()) {
            EXPECT_EQ(c.night, "");
            EXPECT_EQ(c.day_height, 10);
            EXPECT_EQ(c.night_height, 10);
            EXPECT_EQ(c.day_azimuth, 0);
            EXPECT_EQ(c.night_azimuth, 0);
        } else {
            EXPECT_EQ(c.day_height, 15);
            EXPECT_EQ(c.night_azimuth, 30);
        }
    }
}

TEST(SkylineChoice, AnglesAgreeWithErfa) {
    const float points[][4] = {{0, 0, 0, 0}, {139.7f, 35.7f, 139.8f, 35.6f}, {-170, 10, 170, -10},
                               {0, 89.9f, 180, 89.9f}, {12, -45, 100, 30}};
    for (const auto& p : points) {
        const double expected = eraSeps(p[0] * DEG_TO_RAD, p[1] * DEG_TO_RAD, p[2] * DEG_TO_RAD, p[3] * DEG_TO_RAD);
        EXPECT_NEAR(skyline_angle(p[0], p[1], p[2], p[3]), expected, 1e-3) << p[0] << " " << p[1];
    }
    EXPECT_EQ(skyline_angle(139.7671f, 35.6812f, 139.7671f, 35.6812f), 0);
}

struct step {
    const char* day;
    bool load, clear;
    const char* name;
};

// Drives the day slot through names (no drawing applies them in between).
void run(const std::vector<step>& steps) {
    set_skylines("", "", 10, 10, 0, 0);
    for (const step& s : steps) {
        set_skyline_slot(s.day, 10, 0, SKYLINE_DAY);
        const skyline_info slot = skyline_slot(SKYLINE_DAY);
        EXPECT_EQ(slot.load_pending, s.load) << s.day;
        EXPECT_EQ(slot.clear_pending, s.clear) << s.day;
        EXPECT_EQ(slot.file_name, s.name) << s.day;
    }
}

TEST(SkylineSlots, NamesMarkLoadsAndClears) {
    // Without GL the slots hold no texture, so a name marks a load again; an empty one drops it.
    run({{"a.png", true, false, "a.png"}, {"", false, true, "a.png"}, {"a.png", true, false, "a.png"},
         {"b.png", true, false, "b.png"}});
    for (const char* bad : {"../x.png", "/etc/passwd", "sub/x.png", ".."}) {
        set_skylines("", "", 10, 10, 0, 0);
        set_skyline_slot(bad, 10, 0, SKYLINE_DAY);
        EXPECT_FALSE(skyline_slot(SKYLINE_DAY).load_pending) << bad;
        EXPECT_NE(skyline_slot(SKYLINE_DAY).file_name, bad);
    }
}

TEST(SkylineSlots, NightOnlySiteClearsTheDaySlotAndHeightsFollow) {
    set_skylines("day.png", "night.png", 12, 14, 3, 4);
    skyline_info day = skyline_slot(SKYLINE_DAY);
    EXPECT_TRUE(day.load_pending);
    set_skylines("", "night.png", 10, 10, 0, 0);
    day = skyline_slot(SKYLINE_DAY);
    const skyline_info night = skyline_slot(SKYLINE_NIGHT);
    EXPECT_FALSE(day.load_pending);
    EXPECT_TRUE(day.clear_pending);
    EXPECT_EQ(day.height, 10);
    EXPECT_TRUE(night.load_pending);
    EXPECT_EQ(night.file_name, "night.png");
    // Back to the first site before the drawing applied anything: the clear is cancelled.
    set_skylines("day.png", "night.png", 12, 14, 3, 4);
    day = skyline_slot(SKYLINE_DAY);
    EXPECT_FALSE(day.clear_pending);
    EXPECT_TRUE(day.load_pending);
    EXPECT_EQ(day.height, 12);
    EXPECT_EQ(day.azimuth, 3);
    reset_skyline_slots();
    EXPECT_EQ(skyline_slot(SKYLINE_NIGHT).height, 10);
    EXPECT_TRUE(skyline_slot(SKYLINE_NIGHT).clear_pending);
}

}  // namespace
