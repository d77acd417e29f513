#include "platform/video.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/media_libraries.h"
#include "support/test_clip.h"

namespace {

class VideoFiles : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        directory = std::filesystem::path(testing::TempDir()) / ("kvl_video_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        clip = (directory / "clip.avi").string();
        clip_made = make_test_clip(clip, 32, 24, 1, true, false);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(directory); }
    void SetUp() override { ASSERT_TRUE(clip_made) << "the test clip needs the ffmpeg command line"; }

    static inline std::filesystem::path directory;
    static inline std::string clip;
    static inline bool clip_made = false;
};

// Paths are UTF-8 of any length, and a colon in a name is no protocol.
TEST_F(VideoFiles, AnyLocalFileNameOpens) {
    const std::filesystem::path long_directory = directory / std::string(200, 'd') / std::string(200, 'e');
    std::filesystem::create_directories(long_directory);
    const std::string names[] = {(directory / "月の動画.avi").string(), (directory / "a:b.avi").string(),
                                 (long_directory / "clip.avi").string()};
    for (const std::string& name : names) {
        std::filesystem::copy_file(clip, name);
        std::string error;
        const std::unique_ptr<kvl_video> video = open_video_file(name, nullptr, false, error);
        ASSERT_NE(video, nullptr) << name << ": " << error;
        int width = 0, height = 0;
        EXPECT_TRUE(video->native_size(width, height));
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 24);
        EXPECT_EQ(video->stop_position(), VIDEO_UNITS_PER_SECOND);
    }
}

// A path is a local file and nothing else: no network address, no other protocol.
TEST_F(VideoFiles, OtherProtocolsAreRefused) {
    const std::string names[] = {"http://127.0.0.1:9/clip.avi", "tcp://127.0.0.1:9",
                                 "subfile:,,start,0,end,0,,:" + clip, "concat:" + clip + "|" + clip, ""};
    for (const std::string& name : names) {
        std::string error;
        EXPECT_EQ(open_video_file(name, nullptr, false, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace

namespace {

// The video libraries are opened on first use: the installed ones give every function, and a missing
// one is an error that names it, never a crash.
TEST(MediaLibraries, InstalledOnesGiveEveryFunctionAndAMissingOneIsNamed) {
    media_functions functions;
    std::string error;
    ASSERT_TRUE(load_media_functions(installed_media_library_files(), functions, error)) << error;
    EXPECT_NE(functions.avformat_open_input, nullptr);
    EXPECT_NE(functions.swr_convert, nullptr);

    for (const auto missing :
         {&media_library_files::avutil, &media_library_files::avformat, &media_library_files::swresample}) {
        media_library_files files = installed_media_library_files();
        files.*missing = "libkovalu_no_such_library.so.0";
        media_functions none;
        error.clear();
        EXPECT_FALSE(load_media_functions(files, none, error));
        EXPECT_NE(error.find("libkovalu_no_such_library.so.0"), std::string::npos) << error;
    }
}

}  // namespace
