#pragma once
// Where the benchmarks that read the default data set find it: the directory named by KOVALU_DATA,
// else data/ under the current directory (the repository root), so that any build tree works.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path bench_data_directory() {
    const char* named = std::getenv("KOVALU_DATA");
    return named && *named ? std::filesystem::path(named) : std::filesystem::path("data");
}

inline constexpr const char* no_data_set = "no default data set: set KOVALU_DATA to its directory";
