#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "display/video_player.h"
#include "gfx/gl_context_setup.h"
#include "support/gl_test_context.h"
#include "support/test_clip.h"

namespace {

constexpr int AREA = 64;

std::string temp_file(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / (std::to_string(getpid()) + "_" + name)).string();
}

const std::string clip_path = temp_file("clip.avi");
const std::string tone_path = temp_file("tone.wav");

class VideoPlayback : public gl_test {
  protected:
    static void SetUpTestSuite() {
        // No sound card here: SDL's dummy driver takes the sound.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        clip_made = make_test_clip(clip_path, 64, 48, 2) && make_test_clip(tone_path, 0, 0, 1, false);
    }
    static void TearDownTestSuite() {
        std::filesystem::remove(clip_path);
        std::filesystem::remove(tone_path);
    }
    void SetUp() override {
        gl_test::SetUp();
        ASSERT_TRUE(clip_made) << "the test clip needs the ffmpeg command line (scripts/install-deps)";
        draw_offscreen(AREA, AREA);
    }
    void TearDown() override {
        video_release();
        clear_video_playing();
        gl_test::TearDown();
    }

    void open_clip() {
        ASSERT_TRUE(video_open_in(clip_path, nullptr, 0, 0, AREA, AREA, true, error));
        ASSERT_EQ(current_video_state(), VIDEO_LOADED);
    }

    // The index of the picture drawn now, from the colour in the middle of the window.
    int shown_index() {
        draw_video_frame(nullptr, AREA, AREA);
        return test_clip_index(pixel_at(AREA / 2, AREA / 2).r);
    }

    // Waits for the end of the media as the main window's message does.
    static bool wait_for_end(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int event = 0;
            while (video_get_event(event))
                if (event == VIDEO_EVENT_COMPLETE) {
                    clear_video_playing();
                    return true;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static inline bool clip_made = false;
    std::string error;
};

TEST_F(VideoPlayback, OpenShowsTheFirstFrameCentredInBlack) {
    open_clip();
    EXPECT_EQ(current_video_rect(), (video_rect{64, 48, 0, 8}));
    EXPECT_EQ(video_duration(), 2 * VIDEO_UNITS_PER_SECOND);
    draw_video_frame(nullptr, AREA, AREA);
    const rgba middle = pixel_at(AREA / 2, AREA / 2);
    EXPECT_LE(middle.r, 6);
    EXPECT_GE(middle.g, 245);
    EXPECT_NEAR(middle.b, 128, 6);
    for (const int y : {0, 7, 56, 63}) EXPECT_EQ(pixel_at(AREA / 2, y), (rgba{0, 0, 0, 255})) << "row " << y;
    EXPECT_GE(pixel_at(AREA / 2, 8).g, 200);
    EXPECT_GE(pixel_at(AREA / 2, 55).g, 200);
}

// Opened in the main window before the window has a size (by the start-up set), the picture is
// fitted to the client area when it is first painted.
TEST_F(VideoPlayback, OpenedBeforeTheWindowHasASizeFitsTheClientWhenPainted) {
    const client_size saved = window_size;
    window_size = {};
    const bool opened = video_open(clip_path, 0, 0, error);
    window_size = saved;
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(shown_index(), 0);
    EXPECT_EQ(current_video_rect(), (video_rect{64, 48, 0, 8}));
    for (const int y : {0, 7, 56, 63}) EXPECT_EQ(pixel_at(AREA / 2, y), (rgba{0, 0, 0, 255})) << "row " << y;
}

TEST_F(VideoPlayback, PlayRunsToTheEndWhichClearsPlaying) {
    open_clip();
    video_play();
    EXPECT_EQ(current_video_state(), VIDEO_RUNNING);
    EXPECT_TRUE(video_playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const int index = shown_index();
    EXPECT_GE(index, 3);
    EXPECT_LT(index, TEST_CLIP_FRAMES);

    ASSERT_TRUE(wait_for_end(std::chrono::seconds(10)));
    EXPECT_FALSE(video_playing());
    EXPECT_EQ(current_video_state(), VIDEO_RUNNING);
    EXPECT_EQ(shown_index(), TEST_CLIP_FRAMES - 1);
    EXPECT_EQ(video_position(), video_duration());

    // Play after the end only sets the flag: the last picture stays.
    video_play();
    EXPECT_TRUE(video_playing());
    EXPECT_EQ(current_video_state(), VIDEO_RUNNING);
    EXPECT_EQ(shown_index(), TEST_CLIP_FRAMES - 1);
}

TEST_F(VideoPlayback, StopAndRewindShowTheFirstAndTheLastFrame) {
    open_clip();
    video_play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    video_rewind();
    EXPECT_FALSE(video_playing());
    EXPECT_EQ(current_video_state(), VIDEO_PAUSED);
    EXPECT_EQ(shown_index(), TEST_CLIP_FRAMES - 1);
    EXPECT_EQ(video_position(), video_duration());
    video_stop();
    EXPECT_EQ(shown_index(), 0);
    EXPECT_EQ(video_position(), 0);
    // Paused means paused: the picture does not move on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(shown_index(), 0);
}

// Every machine that seeks to a position shows the same frame: the one whose time span holds it,
// decoded forward from the key frame before it.
TEST_F(VideoPlayback, SeekShowsTheFrameOfThePosition) {
    open_clip();
    const struct {
        int64_t position;
        int index;
    } cases[] = {{3'500'000, 3},   {9'999'999, 9}, {10'000'000, 10},       {15'500'000, 15}, {0, 0},
                 {19'000'000, 19}, {-1, 0},        {int64_t(1) << 62, 19}, {7'000'000, 7}};
    for (const auto& c : cases) {
        video_seek(c.position);
        EXPECT_EQ(shown_index(), c.index) << c.position;
        EXPECT_EQ(current_video_state(), VIDEO_PAUSED);
    }
    // Played on from a seek, the pictures go on from there.
    video_seek(12'000'000);
    video_play();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    video_pause_and_sync();
    const int index = shown_index();
    EXPECT_GE(index, 13);
    EXPECT_LE(index, 17);
    EXPECT_FALSE(video_playing());
}

TEST_F(VideoPlayback, SoundOnlyPlaysWithABlackWindow) {
    ASSERT_TRUE(video_open_in(tone_path, nullptr, 0, 0, AREA, AREA, true, error));
    EXPECT_EQ(current_video_rect(), (video_rect{0, 0, 0, 0}));
    draw_video_frame(nullptr, AREA, AREA);
    EXPECT_EQ(pixel_at(AREA / 2, AREA / 2), (rgba{0, 0, 0, 255}));
    video_play();
    ASSERT_TRUE(wait_for_end(std::chrono::seconds(10)));
    EXPECT_FALSE(video_playing());
}

// A file cut short (a copy broken off, a full disk) plays what it holds and ends; seeks stay inside.
TEST_F(VideoPlayback, ACutFileEndsWhereItsDataEnds) {
    const std::string cut = temp_file("cut.avi");
    const auto size = std::filesystem::file_size(clip_path);
    std::filesystem::copy_file(clip_path, cut, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(cut, size * 6 / 10);
    const bool opened = video_open_in(cut, nullptr, 0, 0, AREA, AREA, true, error);
    std::filesystem::remove(cut);
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown_index(), 0);
    EXPECT_LT(video_duration(), 2 * VIDEO_UNITS_PER_SECOND);
    video_seek(video_duration());
    const int last = shown_index();
    EXPECT_GE(last, 5);
    EXPECT_LT(last, TEST_CLIP_FRAMES - 1);
    video_stop();
    video_play();
    EXPECT_TRUE(wait_for_end(std::chrono::seconds(10)));
}

// A file that does not open, or a sound file where a picture is needed, leaves the clip playing on.
TEST_F(VideoPlayback, AFailedOpenLeavesTheClipPlaying) {
    open_clip();
    video_play();
    for (const std::string& path : {temp_file("missing.avi"), tone_path}) {
        const int before = shown_index();
        EXPECT_FALSE(video_open_in(path, nullptr, 0, 0, AREA, AREA, true, error, true)) << path;
        EXPECT_EQ(current_video_state(), VIDEO_RUNNING) << path;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_GT(shown_index(), before) << path;
    }
    EXPECT_EQ(error, "it holds no picture; a sound file is described as Audio");
}

TEST_F(VideoPlayback, AFileThatDoesNotOpenLeavesNothingOpen) {
    EXPECT_FALSE(video_open_in(temp_file("missing.avi"), nullptr, 0, 0, AREA, AREA, true, error));
    const std::string not_media = temp_file("not_media.avi");
    {
        FILE* f = std::fopen(not_media.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("RIFF this is no media file", f);
        std::fclose(f);
    }
    EXPECT_FALSE(video_open_in(not_media, nullptr, 0, 0, AREA, AREA, true, error));
    std::filesystem::remove(not_media);
    EXPECT_EQ(current_video_state(), VIDEO_NONE);
    video_play();
    video_seek(100);
    EXPECT_EQ(current_video_state(), VIDEO_NONE);
    draw_video_frame(nullptr, AREA, AREA);
    EXPECT_EQ(pixel_at(AREA / 2, AREA / 2), (rgba{0, 0, 0, 255}));
}

}  // namespace
