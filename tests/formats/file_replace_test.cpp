// A file replaced whole or not at all: on every failure the old file stays byte for byte, nothing is
// left beside it, and the reason is the one the user needs.
#include "formats/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

namespace fs = std::filesystem;

// Written to kept.dat before each test, so every failure case can check that the file still holds
// exactly these bytes.
const std::string old_bytes = "the earlier file\n";

int entries_in(const fs::path& directory) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++count;
    return count;
}

// True only when fwrite took every byte, so a write cut short by the size limit makes the writer
// report failure.
bool write_text(FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

class FileReplace : public testing::Test {
  protected:
    void SetUp() override { std::ofstream("kept.dat", std::ios::binary) << old_bytes; }

    // Members are built before SetUp runs, so the scratch directory is set up before kept.dat is
    // written.
    scratch_directory scratch_{"kvl_file_replace"};
};

TEST_F(FileReplace, AWholeWriteTakesTheOldFilesPlaceAndItsMode) {
    // A mode the old file has, so the last check can show that the new file took it over.
    chmod("kept.dat", 0600);
    std::string failure = "stale";
    ASSERT_TRUE(replace_file(
        "kept.dat", [](FILE* f) { return write_text(f, "new bytes"); }, failure));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(file_bytes("kept.dat"), "new bytes");
    EXPECT_EQ(entries_in("."), 1) << "the new file was renamed, not copied";
    struct stat info;
    ASSERT_EQ(stat("kept.dat", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileReplace, EveryFailureLeavesTheOldFileAndSaysWhy) {
    const std::string large(200000, 'x');  // beyond any stdio buffer: the write itself fails
    struct failing_write {
        const char* what;
        std::string path;
        std::function<bool(FILE*)> write;
        // The size handed to full_disk: RLIM_INFINITY leaves writes unlimited, and a small value
        // makes them fail with File too large.
        rlim_t bytes_left;
        std::string reason;
    } cases[] = {
        {"the writer gives up", "kept.dat", [](FILE*) { return false; }, RLIM_INFINITY,
         "the data could not be written"},
        {"the writer throws", "kept.dat",
         [](FILE*) -> bool { throw std::runtime_error("error in PNG save"); }, RLIM_INFINITY,
         "error in PNG save"},
        {"a full disk at the last flush", "kept.dat", [](FILE* f) { return write_text(f, "new bytes"); }, 4,
         "File too large"},
        {"a full disk in the middle", "kept.dat", [&large](FILE* f) { return write_text(f, large); }, 4096,
         "File too large"},
        {"a full disk under a writer that throws", "kept.dat",
         [&large](FILE* f) -> bool {
             // The failed write's result is ignored: the reason expected is the write failure, not
             // the message thrown after it.
             write_text(f, large);
             throw std::runtime_error("error in PNG save");
         },
         4096, "File too large"},
        {"no such directory", "missing/kept.dat", [](FILE* f) { return write_text(f, "new"); }, RLIM_INFINITY,
         "No such file or directory"},
        {"a directory in the way", "in_the_way", [](FILE* f) { return write_text(f, "new"); }, RLIM_INFINITY,
         "Is a directory"},
    };
    // A directory at the target path: replacing it must fail with Is a directory and leave the
    // directory empty.
    fs::create_directory("in_the_way");
    for (const failing_write& c : cases) {
        SCOPED_TRACE(c.what);
        std::string failure;
        // Starts true, so the check below passes only when replace_file itself returns false.
        bool replaced = true;
        {
            // The limit lasts only for this block, so the checks below read their files without
            // it.
            const full_disk disk(c.bytes_left);
            replaced = replace_file(c.path, c.write, failure);
        }
        EXPECT_FALSE(replaced);
        EXPECT_EQ(failure, c.reason);
        EXPECT_EQ(file_bytes("kept.dat"), old_bytes);
        // Only kept.dat and in_the_way remain when no temporary file is left.
        EXPECT_EQ(entries_in("."), 2) << "nothing left beside the old file";
        EXPECT_TRUE(fs::is_empty("in_the_way"));
    }
}

TEST_F(FileReplace, AnotherExceptionPassesOnAfterTheNewFileWent) {
    std::string failure;
    // An exception of a type other than std::runtime_error passes out of replace_file, yet only
    // kept.dat remains afterwards.
    EXPECT_THROW(replace_file(
                     "kept.dat", [](FILE*) -> bool { throw 7; }, failure),
                 int);
    EXPECT_EQ(file_bytes("kept.dat"), old_bytes);
    EXPECT_EQ(entries_in("."), 1);
}

// A process id that no process has now: a child's, after it was reaped.
pid_t ended_process() {
    const pid_t child = fork();
    // The child leaves at once with _exit, so none of the parent's stdio buffers or atexit
    // handlers run twice.
    if (child == 0) _exit(0);
    // Once reaped, the id belongs to no live process unless the system hands it out again.
    waitpid(child, nullptr, 0);
    return child;
}

// What a run killed in the middle of a write leaves is removed at the next start; the new files of
// live processes (this one, and process 1) and every other name stay.
TEST_F(FileReplace, NewFilesLeftByEndedRunsAreRemoved) {
    const std::string ended = std::to_string(ended_process());
    const std::string own = std::to_string(getpid());
    // Names of the form name.pid-n.tmp whose process has ended: these two must be removed.
    const std::vector<std::string> left = {"capture.png." + ended + "-3.tmp",
                                           "state.kvd." + ended + "-0.tmp"};
    // Kept: a live pid (this process or 1), a pid without the -n part, names with no pid at all,
    // and a suffix after .tmp.
    const std::vector<std::string> kept = {
        "state.kvd." + own + "-0.tmp", "state.kvd.1-0.tmp", "notes.tmp",
        "plan." + ended + ".tmp",      "a.b-c.tmp",         "capture.png." + ended + "-3.tmp.bak"};
    for (const std::string& name : left) std::ofstream(name) << "cut";
    for (const std::string& name : kept) std::ofstream(name) << "mine";
    testing::internal::CaptureStderr();
    EXPECT_EQ(remove_leftover_new_files("."), 2);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (const std::string& name : left) EXPECT_FALSE(fs::exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_NE(printed.find("Removed 2 new files that an ended run left unfinished in ."), std::string::npos)
        << printed;
    // Both removals are reported in a single line, not one line per file.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    testing::internal::CaptureStderr();
    // A second pass finds nothing left and prints nothing.
    EXPECT_EQ(remove_leftover_new_files("."), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
