// Which site's skylines a point gets, and how the two slots follow the choices.
#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    const std::vector<location> sites = {site(10, 40, 0.05f, "far.png"),
                                         site(10.2f, 40.1f, 0.05f, "near.png"), site(11, 41, 0, "own.png"),
                                         site(0, 0, 1, "", "")};
    struct row {
        float lon, lat;
        const char* day;
    } rows[] = {{10.25f, 40.1f, "near.png"}, {9.9f, 40, "far.png"}, {11, 41, "own.png"},
                {11.1f, 41, "near.png"},     {100, 0, ""},          {0, 0, ""}};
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
    const float points[][4] = {{0, 0, 0, 0},
                               {139.7f, 35.7f, 139.8f, 35.6f},
                               {-170, 10, 170, -10},
                               {0, 89.9f, 180, 89.9f},
                               {12, -45, 100, 30}};
    for (const auto& p : points) {
        const double expected =
            eraSeps(p[0] * DEG_TO_RAD, p[1] * DEG_TO_RAD, p[2] * DEG_TO_RAD, p[3] * DEG_TO_RAD);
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
    run({{"a.png", true, false, "a.png"},
         {"", false, true, "a.png"},
         {"a.png", true, false, "a.png"},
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

// A 144 x 72 image (two texels a cell at level 0) with its 2 x 2 box mipmaps: opaque along the
// horizon, one post reaching the middle of the band in cell column 10, one texel in column 0 next to
// the seam.
std::vector<alpha_level> panorama_levels() {
    alpha_level base{144, 72, std::vector<uint8_t>(144 * 72, 0)};
    const auto set = [&base](int x, int y) { base.alpha[size_t(y * base.width + x)] = 255; };
    for (int x = 0; x < base.width; ++x) set(x, 0);
    for (int y = 0; y < 36; ++y) set(21, y);
    set(0, 50);
    std::vector<alpha_level> levels{base};
    while (levels.back().width > 1 || levels.back().height > 1) {
        const alpha_level& f = levels.back();
        alpha_level c{std::max(1, f.width / 2), std::max(1, f.height / 2), {}};
        c.alpha.resize(size_t(c.width * c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += f.alpha[size_t(std::min(2 * y + dy, f.height - 1) * f.width +
                                              std::min(2 * x + dx, f.width - 1))];
                c.alpha[size_t(y * c.width + x)] = uint8_t(sum / 4);
            }
        levels.push_back(c);
    }
    return levels;
}

bool shown(const std::vector<uint8_t>& cells, int row, int column) {
    return cells[size_t(row * 72 + column)] != 0;
}

TEST(SkylineCells, OnlyCellsThatTheFilterReadsOpaqueTexelsForAreDrawn) {
    const std::vector<std::vector<uint8_t>> cells = skyline_band_cells(panorama_levels());
    ASSERT_EQ(cells.size(), 8u);
    const std::vector<uint8_t>& base = cells[0];
    ASSERT_EQ(base.size(), 36u * 72);
    struct row {
        int row, column;
        bool shown;
    } rows[] = {
        {0, 40, true},                   // the horizon
        {1, 40, true},                   // the filter reaches down to it
        {3, 40, false},                  // clear sky
        {17, 10, true},                  // the post's top
        {17, 11, true},                  // the texel beside the post's column
        {20, 10, false},                 // above the post
        {17, 30, false}, {25, 0, true},  // the texel at the seam, in its own column
        {25, 71, true},                  // and across the seam, S wrapping
        {25, 35, false},
    };
    for (const row& r : rows) EXPECT_EQ(shown(base, r.row, r.column), r.shown) << r.row << " " << r.column;
    // Each coarser level keeps the cells of the finer ones and adds the ones its wider texels reach.
    for (size_t level = 1; level < cells.size(); ++level)
        for (size_t i = 0; i < base.size(); ++i)
            EXPECT_TRUE(!cells[level - 1][i] || cells[level][i]) << level << " " << i;
    EXPECT_FALSE(shown(cells[1], 20, 40));
    EXPECT_TRUE(shown(cells[3], 3, 40));
    EXPECT_GT(std::count(cells[3].begin(), cells[3].end(), 1), std::count(base.begin(), base.end(), 1));
}

TEST(SkylineCells, MalformedLevelsLeaveNothingOut) {
    std::vector<alpha_level> levels = panorama_levels();
    levels[2].alpha.resize(3);
    const std::vector<std::vector<uint8_t>> cells = skyline_band_cells(levels);
    EXPECT_FALSE(cells[1][size_t(20 * 72 + 40)]);
    for (size_t level = 2; level < cells.size(); ++level)
        for (uint8_t c : cells[level]) EXPECT_TRUE(c);
}

// The coarsest level read grows with the field of view and the texture's size; no bound holds for a
// parallel projection or an eye outside the band's sphere.
TEST(SkylineCells, CoarsestLevelFollowsTheView) {
    const auto perspective = [](double half_angle_deg, double p[16]) {
        const double f = 1 / std::tan(half_angle_deg * M_PI / 180);
        const double m[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, -1.0002, -1, 0, 0, -0.02, 0};
        std::copy(m, m + 16, p);
    };
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 1280, 720};
    double narrow[16], default_view[16], wide[16];
    perspective(5, narrow);
    perspective(30, default_view);
    perspective(75, wide);
    // 4096 texels about the horizon, 512 up to 45 degrees: 16.1 texels a degree across the band's top
    // against 10.9 pixels a degree at the centre of a 60-degree view 720 pixels high.
    EXPECT_EQ(skyline_coarsest_level(identity, default_view, viewport, 45, 4096, 512), 4);
    EXPECT_EQ(skyline_coarsest_level(identity, narrow, viewport, 45, 4096, 512), 2);
    EXPECT_EQ(skyline_coarsest_level(identity, wide, viewport, 45, 4096, 512), 6);
    EXPECT_EQ(skyline_coarsest_level(identity, default_view, viewport, 45, 8192, 1024), 5);
    double shifted[16];
    std::copy(identity, identity + 16, shifted);
    shifted[14] = -0.8;  // the eye four fifths of a radius from the centre
    EXPECT_GT(skyline_coarsest_level(shifted, default_view, viewport, 45, 4096, 512), 4);
    shifted[14] = -2;
    EXPECT_EQ(skyline_coarsest_level(shifted, default_view, viewport, 45, 4096, 512), -1);
    double parallel[16];
    std::copy(identity, identity + 16, parallel);
    EXPECT_EQ(skyline_coarsest_level(identity, parallel, viewport, 45, 4096, 512), -1);
    EXPECT_EQ(skyline_coarsest_level(identity, default_view, viewport, 90, 4096, 512), -1);
}

}  // namespace
