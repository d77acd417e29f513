// Kovalu on a copy of the default data set in windows of 640 x 400, 800 x 500 and 1024 x 640, the
// credits switched on with the key E: the line, drawn small at the bottom of the window, shows its
// hyphens ("d3-celestial", "kstars-data"), a stroke under a pixel high in the two smaller ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/locks.h"
#include "formats/switch_ids.h"
#include "gfx/gl_font.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "script/switches.h"
#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

struct credits_window {
    int width, height;
};

// The logo and the credits off, as a run starts, whatever an earlier run of the process left.
constexpr const char* SETS = R"(
DefCommandSet[TEST_CREDITS_OFF]
	SwitchOff(QUVO_LOGO_DISP, ON_SCREEN_CREDITS_DISP)
)";

class CreditsRun : public program_sets_run, public testing::WithParamInterface<credits_window> {
  protected:
    CreditsRun() : program_sets_run("kvl_credits_run", SETS) {}
    void SetUp() override {
        program_sets_run::SetUp();
        std::stringstream settings;
        settings << std::ifstream("run.ini").rdbuf();
        const std::string width = "WinW=" + std::to_string(GetParam().width);
        const std::string height = "WinH=" + std::to_string(GetParam().height);
        const std::string text = std::regex_replace(settings.str(), std::regex("WinW=[0-9]+"), width);
        std::ofstream("run.ini", std::ios::trunc)
            << std::regex_replace(text, std::regex("WinH=[0-9]+"), height);
    }
};

// Where each glyph of a text lies, in cells from the pen's start, as the text drawer places it.
struct glyph_place {
    uint32_t code_point = 0;
    float left = 0, right = 0;
};

struct placing_pen final : tracking_pen {
    std::vector<glyph_place> places;
    using tracking_pen::tracking_pen;
    void on_glyph(uint32_t code_point, const frame& f) override {
        const bmp_font_char_info& info = get_font_char_info(font, code_point);
        places.push_back({code_point, f.x + info.left * f.scale, f.x + info.right * f.scale});
    }
};

std::vector<glyph_place> credits_places(const std::string& text) {
    const std::lock_guard lock(font_lock());
    placing_pen pen(glyph_font);
    draw_text_utf8(pen, glyph_font, text, false);
    return pen.places;
}

// The credits' light over the dark ground.
bool inked(const picture& on, const picture& off, int x, int y) {
    return on.level(x, y) - off.level(x, y) > 24;
}

// The box of the pixels the credits changed in the lower quarter of the frame (y from the top).
struct box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

box credits_box(const picture& on, const picture& off) {
    box b;
    for (int y = on.height() * 3 / 4; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (inked(on, off, x, y)) {
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
            }
    return b;
}

struct run_seen {
    bool focused = false, finished = false, started_off = false, switched_on = false, captured = false;
    std::string text;
    picture off, on;
};

}  // namespace

TEST_P(CreditsRun, TheCreditsShowTheirHyphens) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    run_seen seen;
    const std::string size = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    const int result = run_kovalu_focused(seen.focused, [&seen, &size] {
        run_set_settled("TEST_CREDITS_OFF");
        seen.started_off = !is_switch_on(SWITCH_ON_SCREEN_CREDITS_DISP);
        seen.captured = capture("credits_off_" + size + ".png", seen.off);
        xdotool("key e");
        seen.switched_on = wait_for([] { return is_switch_on(SWITCH_ON_SCREEN_CREDITS_DISP); }, 60s);
        settle();
        seen.captured = seen.captured && capture("credits_on_" + size + ".png", seen.on);
        seen.text = ui_text("CREDITS_TEXT");
        seen.finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(seen.finished);
    ASSERT_TRUE(seen.started_off);
    ASSERT_TRUE(seen.switched_on) << "E left the credits off";
    ASSERT_TRUE(seen.captured);
    ASSERT_EQ(seen.on.width(), GetParam().width);
    ASSERT_EQ(seen.off.width(), seen.on.width());
    ASSERT_EQ(seen.off.height(), seen.on.height());

    const box line = credits_box(seen.on, seen.off);
    ASSERT_GT(line.right, line.left + 100) << "no credits line at the bottom of the frame";
    EXPECT_GT(line.left, 0) << "the line runs off the left edge";
    EXPECT_LT(line.right, seen.on.width() - 1) << "the line runs off the right edge";

    // The line's ink spans its glyphs from the first one's left to the last one's right: that fixes
    // how many pixels a cell is, and so where each hyphen stands.
    const std::vector<glyph_place> places = credits_places(seen.text);
    ASSERT_FALSE(places.empty());
    float ink_left = places.front().left, ink_right = places.front().right;
    for (const glyph_place& p : places) {
        ink_left = std::min(ink_left, p.left);
        ink_right = std::max(ink_right, p.right);
    }
    const float pixels = float(line.right + 1 - line.left) / (ink_right - ink_left);
    int hyphens = 0;
    for (const glyph_place& p : places) {
        if (p.code_point != '-') continue;
        ++hyphens;
        const int middle = int(std::lround(float(line.left) + ((p.left + p.right) / 2 - ink_left) * pixels));
        int ink = 0;
        for (int x = middle - 1; x <= middle + 1; ++x)
            for (int y = line.top; y <= line.bottom; ++y) ink += inked(seen.on, seen.off, x, y);
        EXPECT_GT(ink, 0) << "the hyphen " << hyphens << " of \"" << seen.text << "\", in columns "
                          << middle - 1 << " to " << middle + 1 << " at " << pixels << " pixels a cell";
    }
    EXPECT_GE(hyphens, 2) << seen.text;
}

INSTANTIATE_TEST_SUITE_P(Windows, CreditsRun,
                         testing::Values(credits_window{640, 400}, credits_window{800, 500},
                                         credits_window{1024, 640}),
                         [](const testing::TestParamInfo<credits_window>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });
