// The video player's costs on a generated 1920 x 1080 clip (made with the ffmpeg command line,
// scripts/install-deps): decoding one picture to RGB, uploading and drawing one picture, and one seek
// (back to the key frame before the position and forward to its picture). Needs a display for the
// upload; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/video_picture.h"
#include "formats/file_open.h"
#include "gfx/frame_buffer.h"
#include "gl_bench_support.h"
#include "platform/media_decoder.h"
#include "platform/video.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, FPS = 25, SECONDS = 4;

// Moving noise compresses like a real picture; a key frame every second.
const std::string& clip_path() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("kvl_bench_" + std::to_string(getpid()) + ".mkv"))
                .string();
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i \"testsrc2=s=" + std::to_string(WIDTH) + "x" +
            std::to_string(HEIGHT) + ":r=" + std::to_string(FPS) + ":d=" + std::to_string(SECONDS) +
            "\" -c:v mpeg4 -q:v 3 -g " + std::to_string(FPS) + " -pix_fmt yuv420p \"" + p + "\"";
        if (std::system(command.c_str()) != 0) return std::string();
        std::atexit([] { std::filesystem::remove(clip_path()); });
        return p;
    }();
    return path;
}

// The clip as the program reads it: through the one opener.
FILE* open_clip(std::string& error) {
    return open_named_file(clip_path(), MEDIA_FILE, error);
}

void BM_decode_picture(benchmark::State& state) {
    if (clip_path().empty()) return state.SkipWithError("no clip (is ffmpeg installed?)");
    std::string error;
    FILE* file = open_clip(error);
    const std::unique_ptr<media_decoder> decoder =
        file ? media_decoder::open(file, clip_path(), error) : nullptr;
    if (!decoder) return state.SkipWithError(error.c_str());
    video_picture picture;
    std::vector<int16_t> samples;
    int64_t pictures = 0;
    for (auto _ : state) {
        decoded result = decoder->next(picture, samples);
        if (result == decoded::end) {
            decoder->seek(0);
            result = decoder->next(picture, samples);
        }
        pictures += result == decoded::picture;
        benchmark::DoNotOptimize(picture.rgb.data());
    }
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_decode_picture)->Unit(benchmark::kMillisecond);

void BM_upload_and_draw_picture(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    video_picture picture;
    picture.width = WIDTH;
    picture.height = HEIGHT;
    picture.rgb.resize(size_t(WIDTH) * HEIGHT * 3);
    for (size_t i = 0; i < picture.rgb.size(); ++i) picture.rgb[i] = uint8_t(i * 2654435761u >> 24);
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, WIDTH, HEIGHT, false, false))
        return state.SkipWithError("no target");
    target.bind();
    for (auto _ : state) {
        draw_video_picture(picture, {WIDTH, HEIGHT, 0, 0}, WIDTH, HEIGHT);
        glFinish();
    }
    target.release();
}
BENCHMARK(BM_upload_and_draw_picture)->Unit(benchmark::kMillisecond);

void BM_seek(benchmark::State& state) {
    if (clip_path().empty()) return state.SkipWithError("no clip (is ffmpeg installed?)");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    FILE* file = open_clip(error);
    const std::unique_ptr<kvl_video> video =
        file ? open_video_file(file, clip_path(), nullptr, false, error) : nullptr;
    if (!video) return state.SkipWithError(error.c_str());
    // Positions spread over the clip, each at the end of a second: the worst case of a key frame a
    // second.
    int64_t i = 0;
    for (auto _ : state) {
        const int64_t second = i++ % SECONDS;
        video->seek(second * VIDEO_UNITS_PER_SECOND + VIDEO_UNITS_PER_SECOND * (FPS - 1) / FPS);
    }
}
BENCHMARK(BM_seek)->Unit(benchmark::kMillisecond);

}  // namespace
