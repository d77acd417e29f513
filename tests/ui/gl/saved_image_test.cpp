// The view saved through the image dialogs comes from the retained frame: each format reads back with
// the view's colour, and the menu bar drawn over the window afterwards is not in the file.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/retained_frame.h"
#include "platform/menu_bar.h"
#include "platform/window_ui.h"
#include "support/full_disk.h"
#include "support/gl_test_context.h"
#include "support/picture_files.h"
#include "support/stderr_pipe.h"
#include "support/text_stream.h"
#include "support/ui_language.h"
#include "ui/dialogs.h"

namespace {

constexpr int side = 64;

class SavedImage : public gl_test {
  protected:
    // Each test runs in its own process, side by side with the others: one directory per process.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvl_saved_image_test_" + std::to_string(getpid()));

    void SetUp() override {
        gl_test::SetUp();
        check_fbo_support();
        ASSERT_TRUE(fbo_supported);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        release_retained_frame();
        shutdown_window_ui();
        std::filesystem::remove_all(dir);
        gl_test::TearDown();
    }

    // A view of one colour kept as the retained frame, then the bar drawn over the window.
    void draw_view_and_bar() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ASSERT_TRUE(begin_retained_frame(side, side));
        glViewport(0, 0, side, side);
        glClearColor(200 / 255.0f, 40 / 255.0f, 90 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        end_retained_frame();
        const menu_handle bar = create_menu();
        insert_submenu(bar, 0, create_menu(), "File");
        set_window_menu(gl_test_window(), bar);
        draw_window_ui(gl_test_window());
        destroy_menu(bar);
    }
};

void expect_view_colour(const image& im, int tolerance) {
    ASSERT_EQ(im.width, side);
    ASSERT_EQ(im.height, side);
    for (const int row : {0, side / 2, side - 1}) {  // the top row is where the bar stands
        const unsigned char* p = im.data + (int64_t(row) * im.width + side / 2) * im.channels;
        EXPECT_NEAR(p[0], 200, tolerance) << "row " << row;
        EXPECT_NEAR(p[1], 40, tolerance) << "row " << row;
        EXPECT_NEAR(p[2], 90, tolerance) << "row " << row;
    }
}

TEST_F(SavedImage, EachFilterIndexWritesItsFormatWithoutTheBar) {
    draw_view_and_bar();
    const std::string jpeg = (dir / "view.jpg").string(), png = (dir / "view.png").string(),
                      bmp = (dir / "view.bmp").string();
    ASSERT_TRUE(save_view_image(jpeg, 1));
    ASSERT_TRUE(save_view_image(png, 2));
    ASSERT_TRUE(save_view_image(bmp, 3));
    image read;
    ASSERT_TRUE(read_picture_file(read, jpeg));
    expect_view_colour(read, 6);
    ASSERT_TRUE(read_picture_file(read, png));
    expect_view_colour(read, 0);
    ASSERT_TRUE(read_picture_file(read, bmp));
    expect_view_colour(read, 0);
}

TEST_F(SavedImage, AnythingElseWritesNothingAndSaysSo) {
    draw_view_and_bar();
    setenv("KOVALU_NO_DIALOGS", "1", 1);
    const std::string other = (dir / "view.tif").string();
    EXPECT_FALSE(save_view_image(other, 4));
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_FALSE(save_view_image((dir / "missing" / "view.bmp").string(), 3));
    image empty;
    EXPECT_EQ(write_image_by_filter(empty, (dir / "empty.png").string(), 2), "there is no picture to save");
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

// The box in the words of the language in use, English here.
TEST_F(SavedImage, OnAFullDiskTheEarlierFileStaysAndTheBoxSaysWhy) {
    use_language("en");
    draw_view_and_bar();
    setenv("KOVALU_NO_DIALOGS", "1", 1);
    const std::string png = (dir / "view.png").string();
    std::ofstream(png, std::ios::binary) << "an earlier picture";
    bool saved = true;
    std::string printed;
    {
        stderr_pipe err;
        {
            const full_disk disk(0);
            saved = save_view_image(png, 2);
        }
        err.wait_for(":\nFile too large\n", std::chrono::seconds(10));
        printed = err.text();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(printed, "The picture could not be saved to " + png + ": File too large\n" +
                           "Error: The picture could not be saved to " + png + ":\nFile too large\n");
    EXPECT_EQ(file_bytes(png), "an earlier picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1)
        << "no new file beside it";
    clear_ui_strings();
}

}  // namespace
