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

// In a test body: fails under scripts/test, skips elsewhere, when `present` is false.
#define KVL_NEED(present, what)                                                                              \
    do {                                                                                                     \
        if (!(present)) {                                                                                    \
            if (default_data_required()) FAIL() << what << " is missing (scripts/test provides it)";         \
            GTEST_SKIP() << what << " is missing (bash scripts/test provides it)";                           \
        }                                                                                                    \
    } while (0)
