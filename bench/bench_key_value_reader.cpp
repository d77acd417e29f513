#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "formats/file_open.h"
#include "formats/key_data.h"

namespace {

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

void BM_read_key_data(benchmark::State& state) {
    static const catalogue_file catalogue;
    const std::string& path = catalogue.path;
    int64_t bytes = 0;
    size_t records = 0;
    for (auto _ : state) {
        FILE* stream = fopen_utf8(path.c_str(), "rt");
        for (key_data record = read_key_data(stream); !record.key.empty(); record = read_key_data(stream))
            ++records;
        bytes += ftell(stream);
        std::fclose(stream);
    }
    benchmark::DoNotOptimize(records);
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(int64_t(records));
}
BENCHMARK(BM_read_key_data)->Unit(benchmark::kMillisecond);

}  // namespace
