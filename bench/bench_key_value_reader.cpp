#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "formats/file_open.h"
#include "formats/key_data.h"

namespace {

using seconds = std::chrono::duration<double>;

// A catalogue-like file of about 20 MB: records of orbital elements continued over two lines, with
// comments, quotes and CRLF line ends. Removed at exit.
struct catalogue_file {
    std::string path = "/tmp/kvl_bench_catalogue_" + std::to_string(getpid()) + ".dat";
    catalogue_file();
    ~catalogue_file() { std::remove(path.c_str()); }
};

catalogue_file::catalogue_file() {
    FILE* file = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < 160000; ++i) {
        std::fprintf(file, "// minor body %d\r\n", i);
        std::fprintf(file, "SO_%06d : \"(%d) Body %d\", 2.%06d, 0.%05d, %d.%04d, %d.%03d,\r\n", i, i, i, i,
                     i % 99999, i % 180, i % 9999, i % 360, i % 999);
        std::fprintf(file, "  %d.%03d, %d.%05d, 2451545.0  // epoch\r\n", i % 360, i % 997, i % 90,
                     i % 99991);
    }
    std::fclose(file);
}

const std::string& catalogue_path() {
    static const catalogue_file catalogue;
    return catalogue.path;
}

// The floor any line reader stands on: stdio's own line loop over the same bytes.
double time_fgets_pass(const std::string& path, size_t& lines) {
    const auto start = std::chrono::steady_clock::now();
    FILE* stream = std::fopen(path.c_str(), "r");
    char line[4096];
    while (std::fgets(line, sizeof line, stream)) ++lines;
    std::fclose(stream);
    return seconds(std::chrono::steady_clock::now() - start).count();
}

// Opened as the loaders open their catalogues: text mode, in a file scope (which holds the line
// buffers), one record reused.
double time_reader_pass(const std::string& path, size_t& records, int64_t& bytes) {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    FILE* stream = open_named_file(path, CATALOGUE_FILE, why);
    const key_data_file_scope scope(path);
    key_data record;
    while (read_key_data(stream, record)) ++records;
    bytes += ftell(stream);
    std::fclose(stream);
    return seconds(std::chrono::steady_clock::now() - start).count();
}

// Each iteration reads the file once with fgets and once with the reader, so that both see the same
// load on a shared machine; "x_fgets" is the reader's speed as a fraction of fgets'.
void BM_read_key_data(benchmark::State& state) {
    const std::string& path = catalogue_path();
    int64_t bytes = 0;
    size_t records = 0, lines = 0;
    double fgets_time = 0, reader_time = 0;
    for (auto _ : state) {
        fgets_time += time_fgets_pass(path, lines);
        const double t = time_reader_pass(path, records, bytes);
        reader_time += t;
        state.SetIterationTime(t);
    }
    benchmark::DoNotOptimize(records);
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(int64_t(records));
    state.counters["fgets_MB/s"] = double(bytes) / fgets_time / 1e6;
    state.counters["x_fgets"] = fgets_time / reader_time;
}
BENCHMARK(BM_read_key_data)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reader as the one-record-per-call form that small loaders use.
void BM_read_key_data_fresh_records(benchmark::State& state) {
    const std::string& path = catalogue_path();
    int64_t bytes = 0;
    size_t records = 0;
    std::string why;
    for (auto _ : state) {
        FILE* stream = open_named_file(path, CATALOGUE_FILE, why);
        const key_data_file_scope scope(path);
        for (key_data record = read_key_data(stream); !record.key.empty(); record = read_key_data(stream))
            ++records;
        bytes += ftell(stream);
        std::fclose(stream);
    }
    benchmark::DoNotOptimize(records);
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(int64_t(records));
}
BENCHMARK(BM_read_key_data_fresh_records)->Unit(benchmark::kMillisecond);

}  // namespace
