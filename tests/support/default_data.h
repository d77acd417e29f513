#pragma once
// The default data set that tools/make_default_data.py builds into data/ (scripts/run and scripts/test
// build it). scripts/test sets KOVALU_REQUIRE_DEFAULT_DATA once it is built: a check that needs it, or
// a program it drives, then fails when it is missing; a developer's quick run without it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/text_stream.h"

inline bool default_data_required() {
    const char* value = std::getenv("KOVALU_REQUIRE_DEFAULT_DATA");
    return value && *value && std::string(value) != "0";
}

// `directory` holds a data set (the repository's data/, or a test's copy of it).
inline bool default_data_built(const std::filesystem::path& directory = std::string(KVL_SOURCE_DIR) +
                                                                        "/data") {
    return std::filesystem::exists(directory / "default_data.stamp") &&
           std::filesystem::exists(directory / "satellites.dat");
}

// A copy of the built data set made of links to its files, in `target`; a test writes anew only the
// files it changes.
inline void link_default_data(const std::filesystem::path& target) {
    const std::filesystem::path source = std::filesystem::path(KVL_SOURCE_DIR) / "data";
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(source)) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), source);
        if (entry.is_directory())
            std::filesystem::create_directories(target / relative);
        else
            std::filesystem::create_symlink(entry.path(), target / relative);
    }
}

// The copy's kovalu.ini written anew in place of its link: a second copy may start beside another
// run, and the window is 480x300 in the upper left corner, clear of the splash window in the middle.
inline void write_corner_window_settings(const std::filesystem::path& target) {
    const std::filesystem::path file = target / "kovalu.ini";
    std::string settings =
        std::regex_replace(file_bytes(file), std::regex("MultipleLaunch=0"), "MultipleLaunch=1");
    settings = std::regex_replace(settings, std::regex("WinX=\\d+\nWinY=\\d+\nWinW=\\d+\nWinH=\\d+"),
                                  "WinX=0\nWinY=0\nWinW=480\nWinH=300");
    std::filesystem::remove(file);  // the link, not the built data set's file
    std::ofstream(file, std::ios::binary) << settings;
}

// In a test body: fails under scripts/test, skips elsewhere, when `present` is false.
#define KVL_NEED(present, what)                                                                              \
    do {                                                                                                     \
        if (!(present)) {                                                                                    \
            if (default_data_required()) FAIL() << what << " is missing (scripts/test provides it)";         \
            GTEST_SKIP() << what << " is missing (bash scripts/test provides it)";                           \
        }                                                                                                    \
    } while (0)
