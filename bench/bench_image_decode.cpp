// Decoding a 4096 x 2048 PNG and JPEG through load_image, as the program reads pictures, against a
// bare library decode of the same file. The reader benchmarks report "vs_bare": their time per
// decode over the bare decode's.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/file_open.h"
#include "gfx/image.h"
#include "gfx/image_files.h"

namespace {

// The bare decoders size their buffers from these constants, not from the file header, so they
// rely on the sample being exactly this size.
constexpr int width = 4096;
constexpr int height = 2048;

// A texture-like picture: smooth bands with a little noise, so both codecs have real work.
struct sample_files {
    std::filesystem::path dir;
    std::string png, jpeg;

    sample_files() {
        // The process id keeps runs that happen at the same time from sharing the directory.
        dir = std::filesystem::temp_directory_path() / ("kvl_bench_image_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        png = (dir / "sample.png").string();
        jpeg = (dir / "sample.jpg").string();
        image im;
        im.resize(width, height, 3);
        uint32_t noise = 12345;
        // For each byte, x is the pixel column and y the row. The band is (x/7 + y/5 + channel*60)
        // % 200, plus noise >> 28, which is 0 to 15, so the largest value is 214 and fits in a
        // byte. Example: column 14, row 10, channel 1 gives 2 + 2 + 60 = 64 before noise.
        for (int64_t i = 0; i < im.byte_size; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const int64_t x = (i / 3) % width, y = i / 3 / width;
            im.data[i] = uint8_t((x / 7 + y / 5 + (i % 3) * 60) % 200 + (noise >> 28));
        }
        // Both files hold the same picture.
        save_image_file(im, png);
        save_image_file(im, jpeg);
    }
    ~sample_files() { std::filesystem::remove_all(dir); }
};

const sample_files& samples() {
    static const sample_files files;
    return files;
}

void bare_png_decode(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size_t(width) * height * 3]);
    std::vector<png_bytep> rows(height);
    // If libpng jumps back on an error, setjmp returns nonzero and the read is skipped; the
    // structs are destroyed and the file closed either way.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        for (int r = 0; r < height; ++r) rows[size_t(r)] = pixels.get() + size_t(height - 1 - r) * width * 3;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    benchmark::DoNotOptimize(pixels.get());
}

void bare_jpeg_decode(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size_t(width) * height * 3]);
    // One scanline is read per call, again filled bottom-up.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + size_t(height - 1 - info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(file);
    benchmark::DoNotOptimize(pixels.get());
}

// Returns the average wall time per decode over calls runs.
double seconds_per_call(void (*decode)(const std::string&), const std::string& path, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) decode(path);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

// Times its own loop with steady_clock, then runs the bare decoder up to 10 times, fewer if the
// loop ran fewer iterations. Example: 40 ms per load against 32 ms bare gives vs_bare 1.25.
void load_with(benchmark::State& state, const std::string& path, void (*bare)(const std::string&)) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        image im;
        open_failure failure;
        load_image(im, path, failure);
        benchmark::DoNotOptimize(im.data);
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        double(state.iterations());
    state.counters["vs_bare"] =
        ours / seconds_per_call(bare, path, int(std::min<int64_t>(state.iterations(), 10)));
    // Items are pixels, the same as in the bare benchmarks, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}

void BM_png_bare_libpng(benchmark::State& state) {
    const std::string& path = samples().png;
    for (auto _ : state) bare_png_decode(path);
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}
BENCHMARK(BM_png_bare_libpng)->Unit(benchmark::kMillisecond);

void BM_png_load_image(benchmark::State& state) {
    load_with(state, samples().png, bare_png_decode);
}
BENCHMARK(BM_png_load_image)->Unit(benchmark::kMillisecond);

void BM_jpeg_bare_libjpeg(benchmark::State& state) {
    const std::string& path = samples().jpeg;
    for (auto _ : state) bare_jpeg_decode(path);
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}
BENCHMARK(BM_jpeg_bare_libjpeg)->Unit(benchmark::kMillisecond);

void BM_jpeg_load_image(benchmark::State& state) {
    load_with(state, samples().jpeg, bare_jpeg_decode);
}
BENCHMARK(BM_jpeg_load_image)->Unit(benchmark::kMillisecond);

}  // namespace
