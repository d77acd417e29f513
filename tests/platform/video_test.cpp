#include "platform/video.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media_libraries.h"
#include "support/test_clip.h"
#include "support/unusable_files.h"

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

// The player reads the file it is given and opens nothing by name: the file plays, and seeks, though
// its name now leads to a FIFO that no one writes to or is no local path at all; the name only hints
// at the format.
TEST_F(VideoFiles, PlaysTheFileItIsGivenWhateverItsNameLeadsTo) {
    const std::string given = (directory / "given.avi").string();
    const std::string names[] = {given, (directory / "月の動画.avi").string(), "http://127.0.0.1:9/clip.avi",
                                 "subfile:,,start,0,end,0,,:" + clip, "concat:" + clip + "|" + clip};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(clip, given, std::filesystem::copy_options::overwrite_existing);
        FILE* file = std::fopen(given.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::filesystem::remove(given);
        ASSERT_EQ(mkfifo(given.c_str(), 0644), 0);
        const bool at_once = done_without_waiting(
            [&] {
                std::string error;
                const std::unique_ptr<kvl_video> video = open_video_file(file, name, nullptr, false, error);
                ASSERT_NE(video, nullptr) << error;
                int width = 0, height = 0;
                EXPECT_TRUE(video->native_size(width, height));
                EXPECT_EQ(width, 32);
                EXPECT_EQ(height, 24);
                EXPECT_EQ(video->stop_position(), VIDEO_UNITS_PER_SECOND);
                video_picture picture;
                EXPECT_TRUE(video->seek(VIDEO_UNITS_PER_SECOND / 2));
                ASSERT_TRUE(video->take_picture(picture));
                EXPECT_EQ(test_clip_index(picture.rgb[0]), 5);
            },
            given);
        EXPECT_TRUE(at_once) << "the player opened the name";
        std::filesystem::remove(given);
    }
}

// A media file that names others (a list of clips, a playlist) opens none of them: only the file
// given is read.
TEST_F(VideoFiles, FilesThatTheMediaNamesAreNotOpened) {
    const struct {
        const char* name;
        const char* text;
    } lists[] = {
        {"list.ffconcat", "ffconcat version 1.0\nfile 'clip.avi'\n"},
        {"list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nclip.avi\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& list : lists) {
        const std::string path = (directory / list.name).string();
        std::ofstream(path) << list.text;
        std::string error;
        EXPECT_EQ(open_video_file(std::fopen(path.c_str(), "rb"), path, nullptr, false, error), nullptr)
            << list.name;
        EXPECT_FALSE(error.empty()) << list.name;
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
