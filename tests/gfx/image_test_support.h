/*
 * Gives the image tests their plumbing: scratch_dir hands out a fresh temporary directory per
 * instance and joins names onto it with operator/, and fixture builds paths under the fixtures
 * directory. try_load turns any load call into an outcome, so a test can tell a false return from
 * a thrown img_err. try_load_image runs load_image through it, and expect_img_err checks the
 * message of a call that must throw.
 */
#pragma once
// Shared by the image tests: a scratch directory, whole-file bytes, patterned images and the three
// ways a load can end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/image.h"
#include "gfx/image_files.h"

namespace image_test {

inline std::string fixture(const std::string& name) {
    return std::string(KVL_FIXTURES_DIR) + "/gfx/" + name;
}

struct scratch_dir {
    std::filesystem::path path;
    scratch_dir() {
        // The process id and a per-process counter keep names apart across parallel test processes
        // and within one.
        static std::atomic<int> count{0};
        path = std::filesystem::temp_directory_path() /
               ("kvl_image_" + std::to_string(getpid()) + "_" + std::to_string(count++));
        std::filesystem::create_directories(path);
    }
    ~scratch_dir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A value per pixel and channel that differs along x, y and the channel.
inline unsigned char pattern(int x, int y, int k) {
    // The cast wraps modulo 256: pattern(3, 2, 1) = 111 + 182 + 53 + 7 = 353, stored as 97.
    return static_cast<unsigned char>(x * 37 + y * 91 + k * 53 + 7);
}

inline void fill_pattern(image& im, int width, int height, int channels) {
    im.resize(width, height, channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < channels; ++k)
                im.data[(int64_t(y) * width + x) * channels + k] = pattern(x, y, k);
}

inline const unsigned char* pixel(const image& im, int x, int y) {
    return im.data + (int64_t(y) * im.width + x) * im.channels;
}

enum class outcome { loaded, refused, error };

inline const char* name_of(outcome o) {
    return o == outcome::loaded ? "loaded" : o == outcome::refused ? "refused" : "img_err";
}

template <typename Load>
outcome try_load(Load&& load) {
    try {
        return load() ? outcome::loaded : outcome::refused;
    } catch (const img_err&) {
        return outcome::error;
    }
}

template <typename Call>
void expect_img_err(Call&& call, const char* message) {
    try {
        call();
        // Reached only when the call returned without throwing.
        ADD_FAILURE() << "no img_err, expected \"" << message << "\"";
    } catch (const img_err& e) {
        EXPECT_STREQ(e.message, message);
    }
}

// A stream on which every write fails at once.
inline FILE* open_full_device() {
    FILE* full = fopen("/dev/full", "wb");
    // Unbuffered so the failure shows at the write itself rather than at a later flush.
    if (full) setvbuf(full, nullptr, _IONBF, 0);
    return full;
}

inline outcome try_load_image(image& im, const std::string& path) {
    open_failure failure;
    // The failure details are discarded; only the outcome is kept.
    return try_load([&] { return load_image(im, path, failure); });
}

}  // namespace image_test
