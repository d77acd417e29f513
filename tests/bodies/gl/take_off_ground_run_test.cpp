// Kovalu on a copy of the default data set whose INIT, once landed, sets the site on a corner of the
// Earth globe's 3-degree grid, takes off and comes down to 1e-13 pc (3 km): the lower third of the
// view is the sunlit ocean to the horizon, not the stars and the constellations below it. Away from a
// corner, over the middle of a quad, the same.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"

namespace {

// Local noon at longitude -90.
constexpr const char* NOON_AT_MINUS_90 = "2026/12/16 18:00:0.0";

// The program's INIT on the copy, after its landing, takes off above `lon_lat` and comes down.
void take_off_in_init(const std::string& lon_lat) {
    const std::string landing = "\tLandingInit()\n";
    ASSERT_TRUE(replace_in_program_init(
        landing, landing + "\tSwitchOff(SUBTITLES_DISP, DATE_DISP, INFO_WINDOW_DISP)\n\tSetLonLat(" +
                     lon_lat + ")\n\tLandingTakeoff()\n\tSetScale(1e-13)\n"))
        << "the program's INIT does not land";
}

struct take_off_point {
    const char* name;
    const char* lon_lat;
};

class TakeOffGroundRun : public x_input_run, public testing::WithParamInterface<take_off_point> {
  protected:
    TakeOffGroundRun() : x_input_run("kvl_take_off_ground_run", NOON_AT_MINUS_90) {}
    void SetUp() override {
        x_input_run::SetUp();
        take_off_in_init(GetParam().lon_lat);
    }
};

// The share of the lower third's pixels that are lit ocean: blue, well above red. The sky and the stars
// drawn below the horizon where the ground is missing are grey.
double ocean_share(const picture& p) {
    int ocean = 0, all = 0;
    for (int y = p.height() * 2 / 3; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const unsigned char* c = p.at(x, y);
            ocean += c[2] >= 60 && c[2] >= c[0] + 40;
            ++all;
        }
    return all ? double(ocean) / all : 0;
}

TEST_P(TakeOffGroundRun, TheLowerThirdIsTheOceanToTheHorizon) {
    KVL_NEED(default_data_built("."), "the default data set");
    picture p;
    bool captured = false, focused = false;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        captured = capture(std::string("take_off_") + GetParam().name + ".png", p);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused);
    ASSERT_TRUE(captured);
    EXPECT_GT(ocean_share(p), 0.9) << "stars where the ground should be";
}

void PrintTo(const take_off_point& point, std::ostream* out) {
    *out << point.name;
}

constexpr take_off_point POINTS[] = {{"corner", "-90.0, 0.0"}, {"middle_of_a_quad", "-88.5, 1.5"}};
INSTANTIATE_TEST_SUITE_P(GlobeGrid, TakeOffGroundRun, testing::ValuesIn(POINTS),
                         [](const testing::TestParamInfo<take_off_point>& info) { return info.param.name; });

}  // namespace
