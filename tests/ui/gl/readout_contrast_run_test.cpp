// Kovalu on a copy of the default data set, at noon in Tokyo, looking into the bright day sky below
// the Sun: the date read-out, whose colour is near the sky's, reads against it as the captions do, by
// a dark rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

// Everything but the date read-out off, over a plain day sky.
constexpr const char* SETS = R"(
DefCommandSet[TEST_NOON]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, GRID_HORIZONTAL_DISP, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)
	SetDateTime(2026/12/13 12:00:0.0 9)
	SetPlanetariumAzimuth(130)
	SetPlanetariumLatitude(30)

DefCommandSet[TEST_DATE_OFF]
	SwitchOff(DATE_DISP)

DefCommandSet[TEST_DATE_ON]
	SwitchOn(DATE_DISP)
)";

class ReadoutContrastRun : public program_sets_run {
  protected:
    ReadoutContrastRun() : program_sets_run("kvl_readout_contrast_run", SETS) {}
};

// The relative luminance of an sRGB colour.
double luminance(const unsigned char* p) {
    const auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

double contrast(const unsigned char* a, const unsigned char* b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct readout_seen {
    int pixels = 0;               // that the read-out changed
    double sky = 0;               // the mean luminance of the sky behind them
    double best = 1;              // the highest contrast of one of them to the sky behind it
    unsigned char best_sky[3]{};  // behind the pixel of the best contrast
};

readout_seen compare(const picture& with, const picture& without) {
    readout_seen seen;
    if (with.width() != without.width() || with.height() != without.height()) return seen;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const unsigned char *on = with.at(x, y), *off = without.at(x, y);
            if (std::abs(with.level(x, y) - without.level(x, y)) < 4) continue;
            ++seen.pixels;
            seen.sky += luminance(off);
            if (const double c = contrast(on, off); c > seen.best) {
                seen.best = c;
                std::copy(off, off + 3, seen.best_sky);
            }
        }
    if (seen.pixels > 0) seen.sky /= seen.pixels;
    return seen;
}

}  // namespace

TEST_F(ReadoutContrastRun, TheDateReadsOnTheDaySky) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, captured = false;
    picture with, without;
    const int result = run_kovalu_focused(focused, [&] {
        run_set_settled("TEST_NOON");
        run_set_settled("TEST_DATE_ON");
        captured = capture("noon_date.png", with);
        run_set_settled("TEST_DATE_OFF");
        captured = captured && capture("noon_no_date.png", without);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(captured);
    const readout_seen seen = compare(with, without);
    ASSERT_GT(seen.pixels, 100) << "no date read-out drawn";
    EXPECT_GT(seen.sky, 0.3) << "the read-out is not over a bright day sky";
    EXPECT_GE(seen.best, 4.5) << "the read-out stands out from the sky (" << int(seen.best_sky[0]) << ", "
                              << int(seen.best_sky[1]) << ", " << int(seen.best_sky[2]) << ") by at most "
                              << seen.best;
}
