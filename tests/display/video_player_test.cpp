/*
 * Checks the video player's fitting, opening, transport, event and controller sync logic against a
 * fake decoder installed as video_player_calls.open_file. Each fake_video sends every call into
 * the global `fake` state, which logs it in `fake.seen` and supplies the answers (size, positions,
 * pause result, queued events), so take_calls returns the exact order of decoder calls and empties
 * the log. The fixture resets `fake` and drains the send queue before each test, and afterwards
 * releases any open video and clears the playing flag so no file carries over.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/seam.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "support/machine_role.h"

namespace {

using calls = std::vector<std::string>;

// The defaults describe a 1920 x 1080 file whose stop position of 20,000,000 is what
// video_duration reports and what seeks are clamped to.
struct fake_decoder_state {
    calls seen;
    bool opens = true;
    bool pause_fails = false;
    int width = 1920, height = 1080;
    int64_t position = 0;
    int64_t stop = 20'000'000;
    std::deque<int> events;
};
// Global so open_fake, every fake_video and the tests all read and change the same state.
fake_decoder_state fake;

class fake_video final : public kvl_video {
  public:
    // Logging "closed" in the destructor shows exactly when the player drops a file relative to
    // other calls.
    ~fake_video() override { fake.seen.push_back("closed"); }
    bool run() override {
        fake.seen.push_back("run");
        return true;
    }
    bool pause() override {
        fake.seen.push_back("pause");
        return !fake.pause_fails;
    }
    bool seek(int64_t position) override {
        fake.seen.push_back("seek " + std::to_string(position));
        fake.position = position;
        return true;
    }
    int64_t position() override { return fake.position; }
    int64_t stop_position() override { return fake.stop; }
    // A width of 0 makes this fail, which is how the tests model a sound file without a picture.
    bool native_size(int& width, int& height) override {
        width = fake.width;
        height = fake.height;
        return width > 0;
    }
    // Always fails, so no frame is ever delivered to the player.
    bool take_picture(video_picture&) override { return false; }
    // Hands queued events back in first-in, first-out order, one per call, and returns false once
    // the queue is empty.
    bool get_event(int& code) override {
        if (fake.events.empty()) return false;
        code = fake.events.front();
        fake.events.pop_front();
        return true;
    }
};

// Logs the path, with " notify" when notification is asked for; when fake.opens is false it sets
// the error text and returns null instead of a decoder.
std::unique_ptr<kvl_video> open_fake(const std::string& path, window_handle, bool notify,
                                     std::string& error) {
    fake.seen.push_back("open " + path + (notify ? " notify" : ""));
    if (!fake.opens) {
        error = "fake failure";
        return nullptr;
    }
    return std::make_unique<fake_video>();
}

// Returns the calls logged so far and leaves an empty log, so each check sees only the calls since
// the last take.
calls take_calls() {
    return std::exchange(fake.seen, {});
}

// Each row gives a video size, a target rectangle and the expected {width, height, left, top};
// e.g. 1920 x 1080 in 1280 x 1024 scales by 2/3 to 1280 x 720 with top (1024 - 720) / 2 = 152, and
// 640 x 480 in 1920 x 1080 is limited by height to 1440 x 1080 with left 240.
TEST(VideoFit, PictureFittedAndCentred) {
    const struct {
        int video_width, video_height, left, top, width, height;
        video_rect expected;
    } cases[] = {
        {1920, 1080, 0, 0, 1280, 1024, {1280, 720, 0, 152}},
        {640, 480, 0, 0, 1920, 1080, {1440, 1080, 240, 0}},
        {64, 48, 0, 0, 64, 64, {64, 48, 0, 8}},
        {100, 100, 10, 20, 300, 100, {100, 100, 110, 20}},
        {1920, 1080, 0, 0, 1920, 1080, {1920, 1080, 0, 0}},
        {0, 0, 5, 6, 640, 480, {0, 0, 5, 6}},  // sound only: no picture
        {640, 480, 0, 0, 0, 0, {0, 0, 0, 0}},  // a minimised window
    };
    for (const auto& c : cases)
        EXPECT_EQ(fit_video_rect(c.video_width, c.video_height, c.left, c.top, c.width, c.height), c.expected)
            << c.video_width << "x" << c.video_height << " in " << c.width << "x" << c.height;
}

class VideoPlayer : public testing::Test {
  protected:
    void SetUp() override {
        fake = {};
        video_player_calls.open_file = open_fake;
        take_send_queue();
    }
    void TearDown() override {
        video_release();
        clear_video_playing();
        take_send_queue();
    }
    // Opens clip.mkv with notification into 1280 x 1024 and throws the open call away, so tests
    // start from a loaded file with an empty log.
    void open_loaded() {
        ASSERT_TRUE(video_open_in("clip.mkv", nullptr, 0, 0, 1280, 1024, true, error));
        take_calls();
    }
    seam_guard<video_player_services> seams{video_player_calls};
    std::string error;
};

TEST_F(VideoPlayer, OpenCuesTheFileInItsRectangle) {
    ASSERT_TRUE(video_open_in("clip.mkv", nullptr, 0, 0, 1280, 1024, true, error));
    EXPECT_EQ(take_calls(), calls{"open clip.mkv notify"});
    EXPECT_TRUE(video_exists());
    EXPECT_EQ(current_video_state(), VIDEO_LOADED);
    EXPECT_EQ(current_video_rect(), (video_rect{1280, 720, 0, 152}));
    EXPECT_EQ(video_duration(), 20'000'000);

    // Another open releases the first file once the new one is open.
    ASSERT_TRUE(video_open_in("other.mkv", nullptr, 0, 0, 640, 480, false, error));
    EXPECT_EQ(take_calls(), (calls{"open other.mkv", "closed"}));
    video_release();
    EXPECT_EQ(take_calls(), calls{"closed"});
    EXPECT_EQ(current_video_state(), VIDEO_NONE);
    EXPECT_EQ(video_duration(), 0);
}

// A file that does not open leaves nothing open, and the transport commands then do nothing.
TEST_F(VideoPlayer, NothingOpenMeansNothingToDrive) {
    fake.opens = false;
    EXPECT_FALSE(video_open_in("broken.mkv", nullptr, 0, 0, 640, 480, true, error));
    EXPECT_EQ(error, "fake failure");
    // An empty path is rejected before the decoder is asked, which is why only the broken.mkv open
    // appears in the log.
    EXPECT_FALSE(video_open_in("", nullptr, 0, 0, 640, 480, true, error));
    EXPECT_EQ(error, "no file path");
    EXPECT_EQ(take_calls(), calls{"open broken.mkv notify"});
    EXPECT_FALSE(video_exists());
    // With no file open, none of these transport commands reaches the decoder.
    video_play();
    video_stop();
    video_rewind();
    video_seek(100);
    video_pause_and_sync();
    EXPECT_EQ(take_calls(), calls{});
    EXPECT_EQ(current_video_state(), VIDEO_NONE);
    EXPECT_EQ(video_position(), 0);
}

// A file that does not open, or a file without a picture where one is needed, leaves the file that
// plays playing where it was; a sound file without a picture opens where none is needed.
TEST_F(VideoPlayer, AFailedOpenKeepsTheFileThatPlays) {
    const struct {
        const char* path;
        bool opens, has_picture, needs_picture;
        const char* error;
        calls seen;
    } cases[] = {
        {"broken.mkv", false, true, false, "fake failure", {"open broken.mkv notify"}},
        {"broken.mkv", false, true, true, "fake failure", {"open broken.mkv notify"}},
        {"", true, true, false, "no file path", {}},
        {"tone.wav",
         true,
         false,
         true,
         "it holds no picture; a sound file is described as Audio",
         {"open tone.wav notify", "closed"}},
    };
    // Each case starts from clip.mkv playing at 5,000,000, then attempts the failing open; the
    // state, rectangle and position must all come through unchanged.
    for (const auto& c : cases) {
        fake = {};
        open_loaded();
        video_play();
        fake.position = 5'000'000;
        take_calls();
        fake.opens = c.opens;
        // A width of 0 makes native_size fail, so the file opens but has no picture.
        fake.width = c.has_picture ? 640 : 0;
        EXPECT_FALSE(video_open_in(c.path, nullptr, 0, 0, 640, 480, true, error, c.needs_picture)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(take_calls(), c.seen) << c.path;
        EXPECT_EQ(current_video_state(), VIDEO_RUNNING) << c.path;
        EXPECT_TRUE(video_playing()) << c.path;
        EXPECT_EQ(current_video_rect(), (video_rect{1280, 720, 0, 152})) << c.path;
        EXPECT_EQ(video_position(), 5'000'000) << c.path;
        // Released so the next case opens clip.mkv again from nothing.
        video_release();
    }
    fake = {};
    fake.width = 0;
    // Without the needs_picture argument, the picture-less file opens and gets an empty rectangle.
    ASSERT_TRUE(video_open_in("tone.wav", nullptr, 0, 0, 640, 480, true, error));
    EXPECT_EQ(current_video_state(), VIDEO_LOADED);
    EXPECT_EQ(current_video_rect(), (video_rect{0, 0, 0, 0}));
}

TEST_F(VideoPlayer, PlayPauseSeekStates) {
    open_loaded();
    EXPECT_FALSE(video_playing());
    video_play();
    EXPECT_EQ(take_calls(), calls{"run"});
    EXPECT_EQ(current_video_state(), VIDEO_RUNNING);
    EXPECT_TRUE(video_playing());
    EXPECT_TRUE(video_fading());

    // The end of the media: the state stays RUNNING, and play only sets the flag again.
    clear_video_playing();
    video_play();
    EXPECT_EQ(take_calls(), calls{});
    EXPECT_EQ(current_video_state(), VIDEO_RUNNING);
    EXPECT_TRUE(video_playing());

    // Stand-alone the pause neither seeks nor sends anything.
    video_pause_and_sync();
    EXPECT_EQ(take_calls(), calls{"pause"});
    EXPECT_EQ(current_video_state(), VIDEO_PAUSED);
    EXPECT_FALSE(video_playing());
    EXPECT_TRUE(take_send_queue().empty());

    // Stop seeks to 0, and rewind seeks to the fake's stop position of 20,000,000.
    video_stop();
    EXPECT_EQ(take_calls(), calls{"seek 0"});
    video_rewind();
    EXPECT_EQ(take_calls(), calls{"seek 20000000"});

    // A seek while running pauses first; positions outside the media are brought into it.
    video_play();
    // Only the first seek pauses, because the state is PAUSED afterwards; -5 is clamped to 0 and
    // 2^60 to the stop position.
    video_seek(-5);
    video_seek(int64_t(1) << 60);
    video_seek(12'345'678);
    EXPECT_EQ(take_calls(), (calls{"run", "pause", "seek 0", "seek 20000000", "seek 12345678"}));
    EXPECT_EQ(current_video_state(), VIDEO_PAUSED);
}

TEST_F(VideoPlayer, AFailedPauseChangesNothing) {
    open_loaded();
    video_play();
    take_calls();
    fake.pause_fails = true;
    // A seek and a stop while running each try to pause and go no further when the pause fails, so
    // neither seeks and the state stays RUNNING.
    video_seek(100);
    video_stop();
    EXPECT_EQ(take_calls(), (calls{"pause", "pause"}));
    EXPECT_EQ(current_video_state(), VIDEO_RUNNING);
}

// The controller stays on its exact frame and sends that position, so the display machines pause
// and seek to it.
TEST_F(VideoPlayer, ControllerPauseSendsItsPosition) {
    // Acts as the controller until the end of the test.
    const scoped_machine_role controller(machine_role::controller);
    open_loaded();
    video_play();
    fake.position = 7'654'321;
    take_calls();
    video_pause_and_sync();
    EXPECT_EQ(take_calls(), (calls{"pause", "seek 7654321"}));
    EXPECT_FALSE(video_playing());
    // The 12-byte record holds the command id in bytes 2 and 3 and the position in bytes 4 to 11,
    // both least significant byte first.
    const std::vector<uint8_t> bytes = take_send_queue();
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[1], 7);  // int64 record
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), COMMAND_VIDEO_SEEK);
    int64_t sent = 0;
    // Builds the value from byte 11 down to byte 4, so byte 4 ends up as the lowest byte.
    for (int i = 7; i >= 0; --i) sent = (sent << 8) | bytes[size_t(4 + i)];
    EXPECT_EQ(sent, 7'654'321);

    // With nothing open the controller still sends position 0.
    video_release();
    video_pause_and_sync();
    const std::vector<uint8_t> empty = take_send_queue();
    ASSERT_EQ(empty.size(), 12u);
    // Bytes 4, 5 and 11, the position's lowest, next and highest bytes, must all be zero.
    EXPECT_EQ(empty[4] | empty[5] | empty[11], 0);
}

TEST_F(VideoPlayer, EventsAreTakenOneByOne) {
    open_loaded();
    // Two queued codes, the completion event and an arbitrary 7, check that codes pass through in
    // order.
    fake.events = {VIDEO_EVENT_COMPLETE, 7};
    int code = 0;
    ASSERT_TRUE(video_get_event(code));
    EXPECT_EQ(code, VIDEO_EVENT_COMPLETE);
    ASSERT_TRUE(video_get_event(code));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(video_get_event(code));
    video_release();
    // After release there is no decoder left to ask, so no event comes back.
    EXPECT_FALSE(video_get_event(code));
}

// A display machine opens only files inside the directory it runs in: the paths come from the
// controller.
TEST_F(VideoPlayer, DisplayMachineKeepsPeerPathsInside) {
    // Acts as a display machine: an absolute path and a relative path climbing out with ".." are
    // both refused before the decoder is asked, while a relative path inside opens without
    // notification and does not start playing.
    const scoped_machine_role display(machine_role::display_machine);
    EXPECT_FALSE(video_open("/etc/passwd", 0, 0, error));
    EXPECT_FALSE(video_open("../outside.mkv", 0, 0, error));
    EXPECT_EQ(error, "a file from the controller must lie inside the program's directory");
    EXPECT_EQ(take_calls(), calls{});
    EXPECT_TRUE(video_open("media/inside.mkv", 0, 3, error));
    EXPECT_EQ(take_calls(), calls{"open media/inside.mkv"});
    EXPECT_FALSE(video_playing());
}

}  // namespace
