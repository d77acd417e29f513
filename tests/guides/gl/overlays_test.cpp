// The words laid over a view, read back from a 256 x 256 target seen through the default local
// camera: the frame rate at the top left (or in the HUD frame of a dome master), the date below the
// centre, a place label once its feature is large enough, a Window subtitle at the bottom centre,
// the logo in its corner and the credits, made to fit, in theirs.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "formats/color_table.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/gl_resources.h"
#include "gfx/ui_strings.h"
#include "gfx/window_button_size.h"
#include "guides/hud_readouts.h"
#include "guides/logo_credits.h"
#include "guides/place_drawing.h"
#include "guides/places.h"
#include "guides/submode_overlays.h"
#include "guides/subtitle_drawing.h"
#include "guides/subtitles.h"
#include "platform/system.h"
#include "scene/render_camera_setup.h"
#include "script/switches.h"
#include "support/overlay_gl_test.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

constexpr int size = 256;

// Lit pixels inside a window rectangle (origin at the lower left).
int lit(const image& im, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &im.data[size_t(4 * (y * size + x))];
            if (p[0] > 60 || p[1] > 60 || p[2] > 60) ++n;
        }
    return n;
}

class Overlays : public overlay_gl_test {
  protected:
    void SetUp() override {
        gl_test::SetUp();
        set_up_overlay_view(size);
        for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
        clear_all_switches();
        draw.label_size = 1.2f * 1.4f;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override {
        clear_all_switches();
        reset_subtitles();
        clear_places();
        gl_test::TearDown();
    }
};

TEST_F(Overlays, FrameRateAtTheTopLeftOrInTheHudFrameOfADomeMaster) {
    draw_fps(draw);
    image im = read_rgba(0, 0, size, size);
    EXPECT_GT(lit(im, 0, size - 24, size / 2, size), 20);
    EXPECT_EQ(lit(im, 0, 0, size, size - 24), 0);

    clear_to(0, 0, 0, 1);
    draw.view_kind = 1;
    draw_fps(draw);
    im = read_rgba(0, 0, size, size);
    EXPECT_EQ(lit(im, 0, size - 24, size / 2, size), 0);
    EXPECT_GT(lit(im, size / 4, 0, 3 * size / 4, size / 3), 20);
}

TEST_F(Overlays, TheDateBelowTheCentre) {
    set_ui_text("DATE_FMT", "%Y %M %D");
    set_ui_text("MONTH_1", "Jan");
    draw.main_mode = 0;
    draw.julian_date = 2451545.0;
    draw_date_time(draw);
    const image im = read_rgba(0, 0, size, size);
    EXPECT_GT(lit(im, size / 8, 0, 7 * size / 8, size / 3), 20);
    EXPECT_EQ(lit(im, 0, size / 2, size, size), 0);
}

TEST_F(Overlays, APlaceLabelOnceItsFeatureSpansTwoAndAHalfDegrees) {
    set_ui_text("CRATER", "Crater");
    Places places;
    places.items["CRATER"] = PlaceItem{};
    // The body 500 units ahead (beyond the near plane), radius 100, its +x axis (longitude 0) turned
    // toward the eye.
    const auto draw_body_places = [&](float r1) {
        clear_to(0, 0, 0, 1);
        places.items["CRATER"].r1 = r1;
        glLoadIdentity();
        glTranslatef(0, 0, -500);
        glScalef(100, 100, 100);
        glRotatef(-90, 0, 1, 0);
        draw_places_on_body(&places, nullptr, draw.render_camera, 180, 217.3f, draw.label_size, true);
        const image im = read_rgba(0, 0, size, size);
        return lit(im, 0, 0, size, size);
    };
    EXPECT_EQ(draw_body_places(0.05f), 0);  // about 0.7 degrees
    EXPECT_GT(draw_body_places(0.5f), 20);  // about 7 degrees
}

TEST_F(Overlays, AWindowSubtitleAtTheBottomCentre) {
    set_switch_bit(SWITCH_SUBTITLES_DISP, true);
    cmd_set_subtitle({"Text:Hello"});
    draw_window_subtitles(draw);
    const image im = read_rgba(0, 0, size, size);
    EXPECT_GT(lit(im, size / 4, 0, 3 * size / 4, size / 4), 20);
    EXPECT_EQ(lit(im, 0, size / 3, size, size), 0);
}

TEST_F(Overlays, TheLogoInItsCorner) {
    const unsigned char white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    const unsigned saved_texture = logo_texture;
    const auto saved_logo = global_settings.logo;
    logo_texture = texture;
    global_settings.logo.position = TOP_RIGHT;
    set_switch_bit(SWITCH_QUVO_LOGO_DISP, true);
    draw.view_kind = 1;  // a dome master: its corners are drawn in the pixels of the area
    draw_screen_overlays({&draw}, 0, 0);
    const image im = read_rgba(0, 0, size, size);
    logo_texture = saved_texture;
    global_settings.logo = saved_logo;
    glDeleteTextures(1, &texture);
    // 2 x 0.14 x 256 = 71.7 pixels wide, 7.3 high, a margin of half its height from the corner.
    EXPECT_GT(lit(im, size - 70, size - 10, size - 6, size - 5), 200);
    EXPECT_EQ(lit(im, 0, 0, size / 2, size), 0);
    EXPECT_EQ(lit(im, 0, 0, size, size / 2), 0);
}

// The credits in the bottom right corner of a view too narrow for their line, as a user narrows the
// window: drawn smaller, the line fits across the view, clear of its left edge and of the zoom
// buttons' column at its right edge.
TEST_F(Overlays, CreditsTooLongForTheViewFitBesideTheZoomButtons) {
    set_ui_text(
        "CREDITS_TEXT",
        "Stars: Hipparcos (ESA) via d3-celestial and kstars-data; planets: ERFA; maps: NASA, openuniverse");
    const auto saved = global_settings.on_screen_credits;
    global_settings.on_screen_credits = {.size = 1, .margin = 0.5f, .position = BOTTOM_RIGHT};
    set_switch_bit(SWITCH_ON_SCREEN_CREDITS_DISP, true);
    draw_logo_and_credits_camera_fixed(draw);
    const image im = read_rgba(0, 0, size, size);
    global_settings.on_screen_credits = saved;
    EXPECT_GT(lit(im, 0, 0, size / 4, size / 8), 20) << "the line's start is not there";
    EXPECT_GT(lit(im, size / 2, 0, size - WINDOW_BUTTON_SIZE, size / 8), 20) << "the line's end is not there";
    EXPECT_EQ(lit(im, 0, 0, 2, size), 0) << "the line runs off the left edge";
    EXPECT_EQ(lit(im, size - WINDOW_BUTTON_SIZE, 0, size, 2 * WINDOW_BUTTON_SIZE), 0)
        << "the line runs under the zoom buttons";
    EXPECT_EQ(lit(im, 0, size / 8, size, size), 0);
}

// A damaged picture opened as a media item draws as none, said once, instead of ending the frame.
TEST_F(Overlays, ADamagedPictureDrawsAsNoneSaidOnce) {
    const scratch_directory scratch("kvl_damaged_picture");
    const std::string path = write_file_in(scratch.path(), "damaged.png",
                                           std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'));
    overlay_image picture;
    picture.set_path(path);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(picture.draw(1, 1));
    EXPECT_NO_THROW(picture.draw(1, 1));
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string line = "The picture " + path + " cannot be read: error in PNG load\n";
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    EXPECT_EQ(printed.find(line), printed.rfind(line)) << "said once";
    EXPECT_EQ(picture.width, 0);
    glDeleteTextures(1, &picture.texture);
}

}  // namespace
