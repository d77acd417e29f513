/*
 * Checks the info window's texts, panel geometry and display gate. Modes 1 to 4 each give a title
 * and two coordinate lines for a pointer direction: equatorial in hours and degrees, equatorial in
 * decimal degrees, ecliptic and galactic. Ecliptic and galactic values are checked against ERFA.
 * Mode 0 in space mode gives an object panel. info_panel_geometry is checked by its arithmetic,
 * and info_window_shown against a switch, a display mode and a view kind. Texts come from the
 * language chosen by use_language, and the fixture clears that table after each test.
 */
#include "guides/info_window.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/constants.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/ui_strings.h"
#include "script/switches.h"
#include "support/ui_language.h"

namespace {

using lines_t = std::vector<std::string>;

// The scene direction of an equatorial (ra, dec) in degrees.
vector3<double> from_equatorial(double ra, double dec) {
    // The equatorial unit vector is carried into the scene's frame by the transposed
    // ecliptic-to-equatorial matrix, giving the direction info_pointer expects.
    const double a = ra * ERFA_DD2R, d = dec * ERFA_DD2R;
    const vector3<double> e{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
    return MAT_ECL_TO_EQ.transposed() * e;
}

double degrees_in(const std::string& line) {
    // The number starts three characters past the colon-and-two-spaces separator, and std::stod
    // stops at the trailing degree sign, so "赤経:  200.250°" reads as 200.25.
    return std::stod(line.substr(line.find(":  ") + 3));
}

// The UI texts of one language of the default data set, for one test.
class InfoWindowTexts : public testing::Test {
  protected:
    // Clearing the UI table keeps one test's language out of the next.
    void TearDown() override { clear_ui_strings(); }
};

TEST_F(InfoWindowTexts, EquatorialTexts) {
    use_language("ja");
    kvl_draw_struct draw;
    // 359.999° is 23.99993 h, that is 59.996 min or 59.76 s past 23 h 59 m; rounding gives 60 s,
    // left in the seconds field rather than carried into minutes and hours.
    EXPECT_EQ(ra_hms_text(359.999), "23\\Sh 59\\Sm 60\\Ss");  // seconds not carried
    // A value between -1 and 0 keeps its minus sign though whole degrees print as 0, and positive
    // values get an explicit plus.
    EXPECT_EQ(dec_dms_text(-0.5), "-0° 30' 00''");
    EXPECT_EQ(dec_dms_text(0.5), "+0° 30' 00''");
    EXPECT_EQ(dec_dms_text(-23.5), "-23° 30' 00''");
    // A picked index of -1 marks no object, so only the direction matters.
    const info_pointer p{from_equatorial(359.999, -0.5), -1};
    EXPECT_EQ(info_window_lines(draw, 1, p),
              (lines_t{"赤道座標", "赤経:  23\\Sh 59\\Sm 60\\Ss", "赤緯:  -0° 30' 00''"}));
    // Mode 2 prints decimal degrees to three places.
    const lines_t degrees = info_window_lines(draw, 2, info_pointer{from_equatorial(200.25, 10), -1});
    ASSERT_EQ(degrees.size(), 3u);
    EXPECT_EQ(degrees[1], "赤経:  200.250°");
    EXPECT_EQ(degrees[2], "赤緯:  10.000°");
}

TEST_F(InfoWindowTexts, EclipticAndGalacticAgainstErfa) {
    use_language("ja");
    kvl_draw_struct draw;
    // Four directions spread over both hemispheres and the whole circle of right ascension.
    for (const auto& [ra, dec] : {std::pair{10.0, 20.0}, {266.4, -28.9}, {123.0, 60.0}, {300.0, -75.0}}) {
        const info_pointer p{from_equatorial(ra, dec), -1};
        double lon = 0, lat = 0, l = 0, b = 0;
        // eraEqec06 at the J2000 date gives the ecliptic reference; the 1e-3 tolerance matches the
        // three printed decimals.
        eraEqec06(ERFA_DJ00, 0, ra * ERFA_DD2R, dec * ERFA_DD2R, &lon, &lat);
        eraIcrs2g(ra * ERFA_DD2R, dec * ERFA_DD2R, &l, &b);
        const lines_t ecl = info_window_lines(draw, 3, p), gal = info_window_lines(draw, 4, p);
        ASSERT_EQ(ecl.size(), 3u);
        EXPECT_EQ(ecl[0], "黄道座標");
        EXPECT_NEAR(degrees_in(ecl[1]), lon * ERFA_DR2D, 1e-3) << ra;
        EXPECT_NEAR(degrees_in(ecl[2]), lat * ERFA_DR2D, 1e-3) << ra;
        ASSERT_EQ(gal.size(), 3u);
        EXPECT_EQ(gal[0], "銀河座標");
        EXPECT_NEAR(degrees_in(gal[1]), l * ERFA_DR2D, 1e-3) << ra;
        EXPECT_NEAR(degrees_in(gal[2]), b * ERFA_DR2D, 1e-3) << ra;
    }
}

TEST_F(InfoWindowTexts, NothingPickedInSpace) {
    use_language("ja");
    kvl_draw_struct draw;
    draw.main_mode = MODE_MAIN_SPACE;
    // 1 << 30 lies past any object table, and, like -1, still gives the empty " --- " line.
    for (int picked : {-1, 1 << 30})  // none, and an index past the table
        EXPECT_EQ(info_window_lines(draw, 0, info_pointer{{1, 0, 0}, picked}),
                  (lines_t{"天体情報", " --- "}));
}

// With the interface in English every line of every presentation is English.
TEST_F(InfoWindowTexts, InTheLanguageInUse) {
    use_language("en");
    kvl_draw_struct draw;
    // Half a second and half a minute from any rounding step: 13 h 21 m 30 s, +10 deg 15' 30".
    const vector3<double> d = from_equatorial(200.375, 10 + 15.5 / 60);
    const lines_t expected[] = {
        {"Equatorial coordinates", "RA:  13\\Sh 21\\Sm 30\\Ss", "Dec:  +10° 15' 30''"},
        {"Equatorial coordinates", "RA:  200.375°", "Dec:  10.258°"},
    };
    EXPECT_EQ(info_window_lines(draw, 1, {d, -1}), expected[0]);
    EXPECT_EQ(info_window_lines(draw, 2, {d, -1}), expected[1]);
    // Only the titles are compared here; the ecliptic and galactic values are covered by the ERFA
    // test.
    const lines_t titles = {info_window_lines(draw, 3, {d, -1})[0], info_window_lines(draw, 4, {d, -1})[0]};
    EXPECT_EQ(titles, (lines_t{"Ecliptic coordinates", "Galactic coordinates"}));
    draw.main_mode = MODE_MAIN_SPACE;
    EXPECT_EQ(info_window_lines(draw, 0, {d, -1}), (lines_t{"Object information", " --- "}));
    // Only the label before ":  " is checked, because values carry a non-ASCII degree sign; a
    // title has no separator, find returns npos, and substr then checks the whole title.
    for (int mode = 1; mode <= 4; ++mode)
        for (const std::string& line : info_window_lines(draw, mode, {d, -1}))
            for (unsigned char c : line.substr(0, line.find(":  ")))
                EXPECT_LT(c, 0x80) << "mode " << mode << ": " << line;
}

TEST(InfoWindowGeometry, SizesAndEdges) {
    info_panel_input in;
    in.view_width = 1000;
    in.view_height = 800;
    in.pointer_x = 100;
    in.pointer_y = 100;
    in.size = 1;
    info_panel p = info_panel_geometry(in, {4});
    // With size 1 and no narrower view, one ex is 21 pixels.
    EXPECT_FLOAT_EQ(p.ex, 21);
    EXPECT_FLOAT_EQ(p.text_height, 21 * 1.4f);  // a title alone
    // The panel adds 0.3 ex above and below the text.
    EXPECT_FLOAT_EQ(p.height, 21 * 1.4f + 2 * 0.3f * 21);
    // 6.3 and 12.6 are 0.3 ex and 0.6 ex of the 21-pixel ex.
    EXPECT_FLOAT_EQ(p.x, 100 - 6.3f + 12.6f);
    // Three lines: 1.4 + 0.7 (2 + 0.2).
    p = info_panel_geometry(in, {4, 10, 2});
    // The widest entry, 10, sets the width: 147 = 21 × 7.
    EXPECT_FLOAT_EQ(p.text_width, 21 * 7);
    EXPECT_FLOAT_EQ(p.text_height, 21 * (1.4f + 0.7f * 2.2f));
    // Near the right and bottom edges: flush with a margin of 0.7 corner radius.
    in.pointer_x = 990;
    in.pointer_y = 790;
    p = info_panel_geometry(in, {4, 10});
    // Near the far edges the panel is pulled back until a margin of 0.7 of the corner radius
    // remains.
    EXPECT_FLOAT_EQ(p.x + p.width + 0.7f * p.rx, 1000);
    EXPECT_FLOAT_EQ(p.y + p.height + 0.7f * p.ry, 800);
    // Near the left and top: not moved.
    in.pointer_x = in.pointer_y = 0;
    p = info_panel_geometry(in, {4});
    EXPECT_LT(p.x, 10);
    // At zero the panel keeps its unclamped place, 6.3 pixels in.
    EXPECT_FLOAT_EQ(p.x, -6.3f + 12.6f);
    // Below 200 pixels the panel shrinks in proportion.
    in.view_width = 100;
    // A 100-pixel view is half of 200, so u is 0.5; at 200 and wider u stays 1.
    EXPECT_FLOAT_EQ(info_panel_geometry(in, {4}).u, 0.5f);
    in.view_width = 200;
    EXPECT_FLOAT_EQ(info_panel_geometry(in, {4}).u, 1);
    // Aspect factor 2: 21u wide and 10.5u tall per line; render scale moves the pointer.
    in.aspect = 2;
    in.size = 1.1f;
    in.scale_x = 2;
    in.pointer_x = 10.6f;
    p = info_panel_geometry(in, {4});
    EXPECT_FLOAT_EQ(p.ex, 21 * 1.1f);
    // Aspect 2 halves the vertical unit: 21 × 1.1 wide, 10.5 × 1.1 tall.
    EXPECT_FLOAT_EQ(p.ey, 10.5f * 1.1f);
    EXPECT_FLOAT_EQ(p.x, 21 - p.rx + 0.6f * p.ex);
}

TEST(InfoWindowGate, SwitchCameraShiftPointer) {
    clear_all_switches();
    set_switch_bit(SWITCH_INFO_WINDOW_DISP, true);
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_NORMAL;
    kvl_draw_struct draw;
    // Both flags true, the switch set, normal display and view kind 0 together show the window;
    // each check below changes just one of these.
    EXPECT_TRUE(info_window_shown(draw, true, true));
    EXPECT_FALSE(info_window_shown(draw, false, true));
    EXPECT_FALSE(info_window_shown(draw, true, false));
    draw.view_kind = 1;  // a dome-master face
    EXPECT_FALSE(info_window_shown(draw, true, true));
    draw.view_kind = 0;
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_EQUIRECTANGULAR;
    EXPECT_FALSE(info_window_shown(draw, true, true));
    // Display mode is restored before the switch is cleared, so the last check turns only on the
    // switch.
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_NORMAL;
    set_switch_bit(SWITCH_INFO_WINDOW_DISP, false);
    EXPECT_FALSE(info_window_shown(draw, true, true));
    // Switches are cleared again so this test's bit does not reach other tests.
    clear_all_switches();
}

}  // namespace
