// Kovalu run whole on a copy of the default data set with a damaged star catalogue: missing, or with
// junk in it. Each fault gets its line on stderr and the program goes on with the sky it has.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "deepsky/star_catalogue.h"
#include "formats/command_ids.h"
#include "formats/switch_ids.h"
#include "gfx/image.h"
#include "platform/window.h"
#include "script/exec_calls.h"
#include "script/switches.h"
#include "support/drawn_frame.h"
#include "support/picture_files.h"
#include "support/program_run.h"
#include "support/star_files.h"
#include "support/stderr_pipe.h"

namespace {

using namespace std::chrono_literals;

// 2024 January 12 and 13, 0 h in Tokyo (15 h UT, terrestrial time): nights after a new Moon. Each
// run takes a night of its own, since the views' last dates outlive a run.
constexpr double moonless_midnights[] = {2460321.1258, 2460322.1258};

class StarCatalogueRun : public data_copy_run {
  protected:
    StarCatalogueRun() : data_copy_run("kvl_star_catalogue_run") {}
    void SetUp() override {
        data_copy_run::SetUp();
        // A clean clone has no built data set: an empty minor-body catalogue lets the loading reach
        // the stars.
        if (!std::filesystem::exists("small_objects.dat")) write_text(std::string("small_objects.dat"), "");
    }
};

struct sky_views {
    bool drawn = false;
    int stars = 0;
    image with_stars, without_stars;
};

// The next frame saved as capture.png and read back; the capture replaces the file whole, so it is
// complete once it is there.
bool capture_view(image& view) {
    std::filesystem::remove("capture.png");
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
    invalidate_window(main_window);
    if (!wait_for([] { return std::filesystem::exists("capture.png"); }, 60s)) return false;
    return read_picture_file(view, "capture.png");
}

// The default program at a moonless midnight, captured with its stars and without them.
sky_views run_at_midnight(double midnight) {
    sky_views seen;
    const int result = run_kovalu_driven([&seen, midnight] {
        const auto shows = [](double jd) {
            invalidate_window(main_window);
            return wait_for([jd] { return std::abs(drawn_date() - jd) < 0.01; }, 60s);
        };
        if (first_frame_drawn(drawn_date())) {
            exec_double_command(COMMAND_SET_TIME, midnight);
            const bool with = shows(midnight) && capture_view(seen.with_stars);
            seen.stars = star_count();
            set_switch_bit(SWITCH_STAR_DISP, false);
            // A frame drawn since: it shows an hour later.
            exec_double_command(COMMAND_SET_TIME, midnight + 1.0 / 24);
            seen.drawn = with && shows(midnight + 1.0 / 24) && capture_view(seen.without_stars);
        }
    });
    EXPECT_EQ(result, 0);
    return seen;
}

int count_pixels(const image& im, bool (*counted)(const unsigned char*)) {
    int count = 0;
    for (int64_t i = 0; i + 2 < im.byte_size; i += im.channels) count += counted(im.data + i);
    return count;
}

double fraction_white(const image& im) {
    const int white =
        count_pixels(im, [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
    return double(white) / double(int64_t(im.width) * im.height);
}

int pixels_that_differ(const image& a, const image& b) {
    if (a.byte_size != b.byte_size) return -1;
    int count = 0;
    for (int64_t i = 0; i < a.byte_size; ++i) count += std::abs(int(a.data[i]) - int(b.data[i])) > 60;
    return count;
}

TEST_F(StarCatalogueRun, WithoutTheCatalogueALineSaysSoAndTheRestOfTheSkyIsDrawn) {
    std::filesystem::remove("hip.dat");
    stderr_pipe printed;
    const sky_views seen = run_at_midnight(moonless_midnights[0]);
    ASSERT_TRUE(seen.drawn) << "no capture of the midnight view came";
    EXPECT_NE(printed.text().find(
                  "Cannot open ./hip.dat: No such file or directory: the catalogue stars are not shown\n"),
              std::string::npos);
    EXPECT_GT(seen.stars, 0) << "the exoplanet hosts of the text catalogue";
    // The horizon grid, in its blue, over a dark sky.
    const int grid =
        count_pixels(seen.with_stars, [](const unsigned char* p) { return p[2] > 120 && p[0] < 60; });
    EXPECT_GT(grid, 200);
    EXPECT_LT(fraction_white(seen.with_stars), 0.05);
}

TEST_F(StarCatalogueRun, JunkInTheCatalogueIsCountedAndTheSkyStaysDarkWithItsStars) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<hip_record> records;
    for (int i = 0; i < 400; ++i) {
        const float ra = 360 * unit(random), dec = float(std::asin(2 * unit(random) - 1) * 180 / M_PI);
        if (i % 4 == 0)  // brighter than any star, seen from here and from 10 parsecs
            records.push_back(
                {.hip = i + 1, .ra = ra, .dec = dec, .parallax = 100, .parallax_error = 0, .v = -30});
        else
            records.push_back({.hip = i + 1,
                               .ra = ra,
                               .dec = dec,
                               .parallax = 20 + 200 * unit(random),
                               .parallax_error = 0,
                               .v = 5 * unit(random),
                               .bv = 1.5f * unit(random)});
    }
    const std::vector<unsigned char> bytes = hip_bytes(records);
    write_file("hip.dat", bytes.data(), bytes.size());
    stderr_pipe printed;
    const sky_views seen = run_at_midnight(moonless_midnights[1]);
    ASSERT_TRUE(seen.drawn) << "no capture of the midnight view came";
    EXPECT_NE(printed.text().find("./hip.dat: 100 records dropped of 400; the first: record 0, off the sky"),
              std::string::npos);
    EXPECT_LT(fraction_white(seen.with_stars), 0.05) << "a dark sky";
    EXPECT_GT(pixels_that_differ(seen.with_stars, seen.without_stars), 20) << "with its stars";
}

}  // namespace
