#pragma once
// The default data set that tools/make_default_data.py builds into data/ (scripts/run and scripts/test
// build it). scripts/test sets KOVALU_REQUIRE_DEFAULT_DATA once it is built: a check that needs it, or
// a program it drives, then fails when it is missing; a developer's quick run without it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// In a test body: fails under scripts/test, skips elsewhere, when `present` is false.
#define KVL_NEED(present, what)                                                                              \
    do {                                                                                                     \
        if (!(present)) {                                                                                    \
            if (default_data_required()) FAIL() << what << " is missing (scripts/test provides it)";         \
            GTEST_SKIP() << what << " is missing (bash scripts/test provides it)";                           \
        }                                                                                                    \
    } while (0)
