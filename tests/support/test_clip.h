#pragma once
// Test media made with the ffmpeg command line: frame i of a clip is one solid colour whose red is
// 12 x i (green 255 - 12 x i, blue 128), so a picture tells its index; a clip longer than
// TEST_CLIP_FRAMES starts the colours again. The sound is a 440 Hz tone.
#include <cstdlib>
#include <string>

inline constexpr int TEST_CLIP_FPS = 10;
inline constexpr int TEST_CLIP_FRAMES = 20;

// False when ffmpeg is missing or fails (scripts/install-deps installs it). Without sound no audio device
// is opened, which keeps SDL's audio start-up (and what it leaks) out of tests with leak checks.
inline bool make_test_clip(const std::string& path, int width, int height, int seconds, bool picture = true,
                           bool sound = true) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string duration = std::to_string(seconds);
    std::string command = "ffmpeg -nostdin -v error -y ";
    if (picture)
        command += "-f lavfi -i \"color=c=black:s=" + size + ":r=" + std::to_string(TEST_CLIP_FPS) +
                   ":d=" + duration + ",format=rgb24,geq=r='mod(N," + std::to_string(TEST_CLIP_FRAMES) +
                   ")*12':g='255-mod(N," + std::to_string(TEST_CLIP_FRAMES) + ")*12':b=128\" ";
    if (sound) command += "-f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=" + duration + "\" ";
    if (picture) command += "-c:v mpeg4 -q:v 1 -g 5 -pix_fmt yuv420p ";
    if (sound) command += "-c:a pcm_s16le -shortest ";
    command += "\"" + path + "\"";
    return std::system(command.c_str()) == 0;
}

// The frame index a picture's red stands for.
inline int test_clip_index(int red) {
    return (red + 6) / 12;
}
