/*
 * set_directory splits a path into a drive and a directory ending in "/". make_path joins a slot's
 * directory with a file name and never adds a drive, and stays_inside_directory judges relative
 * names. Defaults come from init_default_directories, which the last directory test calls again to
 * undo its changes.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "formats/paths.h"

namespace {

// Windows-written settings may hold "\" and drives; on Linux a missing final separator is
// completed with "/", and drives are kept apart and left out of joined paths.
TEST(SetDirectory, SplitsAndCompletesDirectories) {
    struct Case {
        const char *path, *drive, *directory;
    } cases[] = {
        {"./data/", "", "./data/"},
        {"./data", "", "./data/"},
        {"D:\\astro\\data", "D:", "\\astro\\data/"},
        {"./stars.old", "", "./stars.old/"},
        {"./data/.cache", "", "./data/"},
        {"/srv/kovalu/data/", "", "/srv/kovalu/data/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        directory_slot slot;
        set_directory(slot, c.path);
        EXPECT_EQ(slot.drive, c.drive) << c.path;
        EXPECT_EQ(slot.directory, c.directory) << c.path;
    }
}

TEST(MakePath, JoinsSlotAndFileName) {
    struct Case {
        directory_slot slot;
        const char *file, *expected;
    } cases[] = {
        {{"", "./data/"}, "hip.dat", "./data/hip.dat"},
        {{"", "./data/"}, "textures/earth.png", "./data/textures/earth.png"},
        {{"", "./data/"}, "C:\\x\\y.png", "./data/\\x\\y.png"},
        {{"D:", "\\astro\\data\\"}, "hip.dat", "\\astro\\data\\hip.dat"},
        {{"", "./data/"}, "", "./data/"},
        {{"", ""}, "E:hip.dat", "hip.dat"},
        {{"", "./data/"}, "../up.dat", "./data/../up.dat"},
        {{"", "./data/"}, "noext", "./data/noext"},
    };
    for (const Case& c : cases) EXPECT_EQ(make_path(c.slot, c.file), c.expected) << c.file;
}

TEST(Directories, DefaultsAndIndexedSettings) {
    init_default_directories();
    EXPECT_FALSE(program_directory.empty());
    EXPECT_EQ(make_path(directories[DIR_PROGRAMS], "programs.dat"), "./program/programs.dat");
    EXPECT_EQ(directories[DIR_SKYLINE].directory, "./skyline/");
    set_directory_by_index(DIR_DATA, "/tmp/kvl");
    EXPECT_EQ(directories[DIR_DATA].directory, "/tmp/kvl/");
    // Indexes -1 and 7 are ignored, so no slot ends up as "/nowhere/".
    set_directory_by_index(-1, "/nowhere");
    set_directory_by_index(7, "/nowhere");
    for (const directory_slot& slot : directories) EXPECT_NE(slot.directory, "/nowhere/");
    init_default_directories();
}

TEST(MakePath, ConcurrentCallsKeepTheirOwnResults) {
    const directory_slot slot{"", "./data/"};
    std::vector<std::thread> threads;
    // Each thread counts into its own element, so no counter is written by two threads. 4 threads
    // making 2000 calls each must all get their own names back.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::string name = "file" + std::to_string(t) + ".dat";
            for (int i = 0; i < 2000; ++i)
                if (make_path(slot, name) != "./data/" + name) ++failures[size_t(t)];
        });
    }
    for (std::thread& t : threads) t.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

TEST(StaysInsideDirectory, Table) {
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {
        {"hip.dat", true},
        {"sub/dir/x.png", true},
        {"a/../b.dat", true},
        {"./x", true},
        {"../x", false},
        {"a/../../x", false},
        {"/etc/passwd", false},
        {"\\x", false},
        {"C:x", false},
        {"sub\\..\\..\\x", false},
        {"", false},
    };
    // A name fails when ".." climbs above its start, when it begins with "/" or "\\", when it has
    // a drive, or when it is empty. Backslashes count as separators, as "sub\\..\\..\\x" shows.
    for (const Case& c : cases) EXPECT_EQ(stays_inside_directory(c.name), c.inside) << c.name;
}

}  // namespace
