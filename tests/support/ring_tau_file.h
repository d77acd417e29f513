#pragma once
// Saturn's ring optical depths ("saturn_ring_tau.dat" of the data directory, made with the rest of
// the default data set): runs of the whole program in a scratch directory that lacks them get a flat
// profile of 2048 zeros, so that they print no line about the missing file.
#include <filesystem>
#include <fstream>
#include <string>

inline void ensure_ring_tau_file(const std::filesystem::path& data_directory) {
    const std::filesystem::path path = data_directory / "saturn_ring_tau.dat";
    if (std::filesystem::exists(path)) return;
    std::filesystem::create_directories(data_directory);
    std::ofstream(path, std::ios::binary) << std::string(4 * 2048, '\0');
}
