// Kovalu on a copy of the default data set with a clip that ffmpeg makes for the test (320 x 240,
// 2 s, each frame one colour that tells its index) and its media description, opened by OpenMediaFile
// in the start-up set and from a command file loaded with Ctrl+O during the show, and driven through
// the X server as a presenter does. The clip's first frame shows in the view's area below the menu
// bar, centred between black bands; X plays it, and a later frame follows; Esc asks its question and
// the menu bar opens its menus meanwhile; Z leaves it for the view as it was. A movie that does not
// open is named with the command's file and line, and the view stays as it was; so are a movie that
// does not open, a description without a type, a sound file described as a movie and a damaged
// picture asked for while another movie plays, which plays on.
// KVL_KEEP_CAPTURES names a directory in which the screens read are kept.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "app/splash.h"
#include "core/seam.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "gfx/image_files.h"
#include "platform/dialogs.h"
#include "platform/window_ui.h"
#include "script/exec_calls.h"
#include "script/platform_calls.h"
#include "script/view_params.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
#include "support/stderr_pipe.h"
#include "support/test_clip.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

constexpr int CLIP_WIDTH = 320, CLIP_HEIGHT = 240;

class MovieRun : public x_input_run {
  protected:
    MovieRun() : x_input_run("kvl_movie_run") {}
    void SetUp() override {
        x_input_run::SetUp();
        std::filesystem::create_directories("media");
        clip_made = make_test_clip("media/test.mp4", CLIP_WIDTH, CLIP_HEIGHT, 2, true, false);
        std::ofstream("media/movie.txt") << "MEDIA_TYPE: Movie\nFILE_PATH: media/test.mp4\n";
        std::ofstream("media/broken.txt") << "MEDIA_TYPE: Movie\nFILE_PATH: media/missing.mp4\n";
        std::ofstream("show.kvd") << "DefCommandSet[STATE]\n\tOpenMediaFile(movie.txt)\n";
        std::ofstream("broken.kvd") << "DefCommandSet[STATE]\n\tOpenMediaFile(broken.txt)\n";
    }
    bool clip_made = false;
    seam_guard<platform_services> platform{platform_calls};
};

std::atomic<int> questions = 0;

// No, as the message box answers when no one can: the run goes on.
message_box_answer answer_no(window_handle, std::string_view, std::string_view, const message_box_words&,
                             message_box_buttons, message_box_icon, int) {
    ++questions;
    return message_box_answer::no;
}

void keep(const std::string& name, const picture& p) {
    if (const char* directory = std::getenv("KVL_KEEP_CAPTURES"))
        save_image_file(p.im, std::string(directory) + "/" + name);
}

// Where the clip's picture lies on the window: fitted into the view's area below the menu bar.
video_rect picture_on_window(const window_geometry& g) {
    const int bar = menu_bar_height();
    video_rect r = fit_video_rect(CLIP_WIDTH, CLIP_HEIGHT, 0, 0, g.width, g.height - bar);
    r.top += bar;
    return r;
}

// The clip's frame index that the pixel shows; -1 when it shows no frame of the clip.
int clip_frame_at(const picture& p, int x, int y) {
    if (p.width() == 0) return -1;
    const unsigned char* c = p.at(x, y);
    if (std::abs(c[2] - 128) > 12 || std::abs(c[0] + c[1] - 255) > 24) return -1;
    return test_clip_index(c[0]);
}

bool black_at(const picture& p, int x, int y) {
    return p.brightest(x, y) < 16;
}

// The share of the menu bar's strip that shows its light ground, and not the movie or black.
double bar_ground_share(const picture& p) {
    int light = 0, all = 0;
    for (int y = 0; y < menu_bar_height(); ++y)
        for (int x = 0; x < p.width(); ++x, ++all)
            if (p.level(x, y) > 150) ++light;
    return all > 0 ? double(light) / all : 0;
}

// The share of the pixels of rows top..bottom that differ clearly between the two screens.
double changed_share(const picture& a, const picture& b, int top, int bottom) {
    int changed = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width(); ++x, ++all)
            if (std::abs(a.level(x, y) - b.level(x, y)) > 48) ++changed;
    return all > 0 ? double(changed) / all : 1;
}

struct movie_seen {
    bool finished = false;
    int first_shown = -1;                      // the frame shown before X
    bool placed = false;                       // the picture in its rectangle, black bands beside it
    double bar_shown = 0;                      // the share of the menu bar's strip that shows its ground
    int played_first = -1, played_later = -1;  // two frames read apart while it plays
    bool asked_on_esc = false, menu_opened = false, menu_closed = false;
    bool left = false;
    double view_changed = 1;  // the whole window after leaving against the screen before the movie
    bool asked_after = false;
};

// Waits for the screen to show the clip's first frame, checks its place, plays it with X until a
// later frame follows, uses Esc and the menu bar, and leaves with Z.
void watch_movie(const std::string& window, const picture& before, movie_seen& seen) {
    const window_geometry g = geometry_of(window);
    const video_rect r = picture_on_window(g);
    const int cx = r.left + r.width / 2, cy = r.top + r.height / 2;
    picture shown;
    wait_for([&] { return read_screen(g, shown) && clip_frame_at(shown, cx, cy) >= 0; }, 120s);
    keep("movie_loaded.png", shown);
    seen.first_shown = clip_frame_at(shown, cx, cy);
    seen.placed = r.left > 8 && clip_frame_at(shown, r.left + 4, cy) == seen.first_shown &&
                  clip_frame_at(shown, r.left + r.width - 5, r.top + 4) == seen.first_shown &&
                  black_at(shown, r.left - 4, cy) && black_at(shown, r.left + r.width + 3, cy);
    seen.bar_shown = bar_ground_share(shown);

    // X is let go only after the frames are read: starting xdotool from a sanitised test process
    // can take as long as the clip lasts. Held, it is one press.
    xdotool("keydown x");
    wait_for([] { return video_playing(); }, 60s);
    picture playing;
    wait_for([&] { return read_screen(g, playing) && clip_frame_at(playing, cx, cy) > seen.first_shown; },
             60s);
    seen.played_first = clip_frame_at(playing, cx, cy);
    wait_for([&] { return read_screen(g, playing) && clip_frame_at(playing, cx, cy) > seen.played_first; },
             60s);
    seen.played_later = clip_frame_at(playing, cx, cy);
    xdotool("keyup x");
    keep("movie_playing.png", playing);

    xdotool("key Escape");
    seen.asked_on_esc = wait_for([] { return questions == 1; }, 30s);
    xdotool("mousemove --window " + window + " 20 " + std::to_string(menu_bar_height() / 2) + " click 1");
    seen.menu_opened = wait_for([] { return window_ui_open(); }, 30s);
    xdotool("key Escape");
    seen.menu_closed = wait_for([] { return !window_ui_open(); }, 30s);

    xdotool("keydown z");
    seen.left = wait_for([] { return get_mode(MODE_SUBMODE) != SUBMODE_VIDEO; }, 60s);
    xdotool("keyup z");
    seen.left = seen.left && wait_for([] { return screen_fade_level == 1.0f; }, 60s) && settle();
    picture after;
    if (read_screen(g, after) && after.width() == before.width())
        seen.view_changed = changed_share(before, after, 0, after.height());
    keep("movie_left.png", after);
    xdotool("key Escape");
    seen.asked_after = wait_for([] { return questions == 2; }, 30s);
    seen.finished = true;
}

void expect_played_and_left(const movie_seen& seen) {
    ASSERT_TRUE(seen.finished);
    EXPECT_EQ(seen.first_shown, 0) << "the clip's first frame, cued";
    EXPECT_TRUE(seen.placed) << "fitted into the view's area between black bands";
    EXPECT_GT(seen.bar_shown, 0.5) << "the menu bar stays over the movie";
    EXPECT_GT(seen.played_first, seen.first_shown) << "X plays it";
    EXPECT_GT(seen.played_later, seen.played_first) << "and the frames move on";
    EXPECT_TRUE(seen.asked_on_esc) << "Esc asks whether to quit while the movie shows";
    EXPECT_TRUE(seen.menu_opened) << "the menu bar opens its menus while the movie shows";
    EXPECT_TRUE(seen.menu_closed);
    EXPECT_TRUE(seen.left) << "Z leaves the movie";
    EXPECT_FALSE(video_exists());
    EXPECT_TRUE(seen.asked_after);
}

// The command file typed into the Ctrl+O dialog and loaded.
bool load_command_file(const std::string& name) {
    xdotool("keydown ctrl");
    std::this_thread::sleep_for(200ms);
    xdotool("key o");
    std::this_thread::sleep_for(200ms);
    xdotool("keyup ctrl");
    if (!wait_for([] { return open_dialog_count() == 1; }, 60s)) return false;
    xdotool("type --delay 30 " + name);
    std::this_thread::sleep_for(500ms);
    xdotool("key Return");
    return wait_for([] { return open_dialog_count() == 0; }, 60s);
}

TEST_F(MovieRun, AMovieLoadedDuringTheShowPlaysAndLeavesTheViewAsItWas) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    ASSERT_TRUE(clip_made) << "the test clip needs the ffmpeg command line (scripts/install-deps)";
    platform_calls.show_message_box = answer_no;
    questions = 0;
    movie_seen seen;
    bool broken_loaded = false, broken_named = false;
    int submode_after_broken = -1;
    double broken_changed = 1;
    bool focused = false;
    stderr_pipe err;
    const int result = run_kovalu_focused(focused, [&] {
        const std::string window = kovalu_window();
        const window_geometry g = geometry_of(window);
        // The clock stands still, so that the view after the movie can be the one before it.
        exec_string_list_command(COMMAND_SWITCH_OFF, {"REALTIME_MODE"});
        picture before;
        if (!settle() || !read_screen(g, before)) return;
        keep("view_before.png", before);

        broken_loaded = load_command_file("broken.kvd");
        broken_named = err.wait_for(
            "broken.kvd:2: OpenMediaFile(broken.txt): the movie \"media/missing.mp4\" does not open (", 60s);
        std::this_thread::sleep_for(3s);  // a fade or a black window shows by now
        submode_after_broken = get_mode(MODE_SUBMODE);
        picture after_broken;
        settle();
        if (read_screen(g, after_broken)) broken_changed = changed_share(before, after_broken, 0, g.height);
        keep("view_after_broken.png", after_broken);

        if (load_command_file("show.kvd")) watch_movie(window, before, seen);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused);
    EXPECT_TRUE(broken_loaded);
    EXPECT_TRUE(broken_named) << err.text();
    EXPECT_EQ(submode_after_broken, SUBMODE_NORMAL);
    EXPECT_LT(broken_changed, 0.01) << "a movie that does not open leaves the view as it was";
    expect_played_and_left(seen);
    EXPECT_LT(seen.view_changed, 0.01) << "the view after the movie is the one before it";
}

struct failures_seen {
    bool finished = false;
    int playing_before = -1;  // a frame of the long clip as it plays
    std::string unnamed;      // the lines expected but not written
    int submode_after = -1;
    bool playing_after = false;
    int frame_after = -1, later_frame = -1;  // two frames read apart after the failures
    bool left = false;
};

// While the long clip plays, the items of failing.kvd each fail: every one is named with its line,
// and the clip plays on.
void watch_failures_while_playing(const std::string& window, stderr_pipe& err, failures_seen& seen) {
    const window_geometry g = geometry_of(window);
    const video_rect r = picture_on_window(g);
    const int cx = r.left + r.width / 2, cy = r.top + r.height / 2;
    picture shown;
    if (!wait_for([&] { return read_screen(g, shown) && clip_frame_at(shown, cx, cy) >= 0; }, 120s)) return;
    xdotool("keydown x");
    const bool playing = wait_for([] { return video_playing(); }, 60s);
    xdotool("keyup x");
    if (!playing) return;
    const int first = clip_frame_at(shown, cx, cy);
    wait_for([&] { return read_screen(g, shown) && clip_frame_at(shown, cx, cy) > first; }, 60s);
    seen.playing_before = clip_frame_at(shown, cx, cy);

    if (!load_command_file("failing.kvd")) return;
    for (const std::string line :
         {"failing.kvd:2: OpenMediaFile(broken.txt): the movie \"media/missing.mp4\" does not open (",
          "failing.kvd:3: OpenMediaFile(untyped.txt): the media description has no MEDIA_TYPE of Image, "
          "PopupImage, Movie or Audio; the view stays as it was\n",
          "failing.kvd:4: OpenMediaFile(tone.txt): the movie \"media/tone.wav\" does not open (it holds no "
          "picture; a sound file is described as Audio); the view stays as it was\n",
          "failing.kvd:5: OpenMediaFile(damaged.txt): the picture \"media/damaged.png\" cannot be read ("})
        if (!err.wait_for(line, 60s)) seen.unnamed += line + "\n";
    seen.submode_after = get_mode(MODE_SUBMODE);
    seen.playing_after = video_playing();
    picture after;
    wait_for([&] { return read_screen(g, after) && clip_frame_at(after, cx, cy) >= 0; }, 30s);
    keep("movie_after_failures.png", after);
    seen.frame_after = clip_frame_at(after, cx, cy);
    wait_for(
        [&] {
            return read_screen(g, after) && clip_frame_at(after, cx, cy) >= 0 &&
                   clip_frame_at(after, cx, cy) != seen.frame_after;
        },
        30s);
    seen.later_frame = clip_frame_at(after, cx, cy);

    xdotool("keydown z");
    seen.left = wait_for([] { return get_mode(MODE_SUBMODE) != SUBMODE_VIDEO; }, 60s);
    xdotool("keyup z");
    seen.finished = true;
}

// A movie that does not open, a description without a type, a sound file described as a movie and a
// damaged picture, asked for by a command file while a movie plays: each is named with its command's
// file and line, and the movie plays on.
TEST_F(MovieRun, ItemsThatFailWhileAMoviePlaysAreNamedAndTheMoviePlaysOn) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    // Long enough to play through loading a command file; the colours start again every 2 s.
    ASSERT_TRUE(make_test_clip("media/long.mp4", CLIP_WIDTH, CLIP_HEIGHT, 30, true, false) &&
                make_test_clip("media/tone.wav", 0, 0, 1, false, true))
        << "the test clips need the ffmpeg command line (scripts/install-deps)";
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card here
    std::ofstream("media/long.txt") << "MEDIA_TYPE: Movie\nFILE_PATH: media/long.mp4\n";
    std::ofstream("media/untyped.txt") << "MENU_TITLE: Untyped\nFILE_PATH: media/long.mp4\n";
    std::ofstream("media/tone.txt") << "MEDIA_TYPE: Movie\nFILE_PATH: media/tone.wav\n";
    std::ofstream("media/damaged.txt") << "MEDIA_TYPE: Image\nFILE_PATH: media/damaged.png\n";
    // A picture broken off in its header.
    std::ofstream("media/damaged.png") << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40", 20);
    std::ofstream("long.kvd") << "DefCommandSet[STATE]\n\tOpenMediaFile(long.txt)\n";
    std::ofstream("failing.kvd")
        << "DefCommandSet[STATE]\n\tOpenMediaFile(broken.txt)\n\tOpenMediaFile(untyped.txt)\n"
           "\tOpenMediaFile(tone.txt)\n\tOpenMediaFile(damaged.txt)\n";
    platform_calls.show_message_box = answer_no;
    failures_seen seen;
    bool focused = false;
    stderr_pipe err;
    const int result = run_kovalu_focused(focused, [&] {
        const std::string window = kovalu_window();
        if (settle() && load_command_file("long.kvd")) watch_failures_while_playing(window, err, seen);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused);
    ASSERT_TRUE(seen.finished) << err.text();
    EXPECT_GE(seen.playing_before, 0);
    EXPECT_EQ(seen.unnamed, "") << err.text();
    EXPECT_EQ(seen.submode_after, SUBMODE_VIDEO);
    EXPECT_TRUE(seen.playing_after);
    EXPECT_GE(seen.frame_after, 0) << "the movie still shows";
    EXPECT_GE(seen.later_frame, 0);
    EXPECT_NE(seen.later_frame, seen.frame_after) << "and plays on";
    EXPECT_TRUE(seen.left) << "Z leaves it";
}

TEST_F(MovieRun, AMovieOpenedAtStartShowsWithTheWindowAndPlays) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    ASSERT_TRUE(clip_made) << "the test clip needs the ffmpeg command line (scripts/install-deps)";
    {
        const std::filesystem::path kvd = std::filesystem::path("program") / "universe.kvd";
        std::ifstream in(kvd);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string after = "\tLandingInit()\n";
        text.insert(text.find(after) + after.size(), "\tOpenMediaFile(movie.txt)\n");
        std::ofstream(kvd) << text;
    }
    platform_calls.show_message_box = answer_no;
    questions = 0;
    movie_seen seen;
    bool view_drawn = false;
    const int result = run_kovalu_driven([&seen, &view_drawn, stale = drawn_date()] {
        // No view is drawn while the movie shows: the main window alone is waited for, once the
        // splash window, of the same name, has gone.
        std::string window;
        if (!wait_while_running(
                [&window] {
                    return main_window.load() && !splash_window.load() && !(window = kovalu_window()).empty();
                },
                180s) ||
            !xdotool("windowfocus --sync " + window) || !wait_for([] { return window_active.load(); }, 30s))
            return;
        watch_movie(window, picture{}, seen);
        view_drawn = first_frame_drawn(stale);
    });
    EXPECT_EQ(result, 0);
    expect_played_and_left(seen);
    EXPECT_TRUE(view_drawn) << "the view is drawn once the movie is left";
}

}  // namespace
