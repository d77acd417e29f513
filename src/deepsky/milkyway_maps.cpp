#include "deepsky/milkyway_maps.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "formats/file_open.h"

intensity_map gaia_map;
intensity_map halpha_map;

namespace {

constexpr unsigned CHUNK_SIZE = 65536;
// zlib never expands more than about 1032 times; a larger N cannot be in a file of this size.
constexpr double MAX_INFLATE_RATIO = 1032;

long remaining_bytes(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

bool acceptable_size(int n, int channels, long file_bytes) {
    if (n < INTENSITY_MAP_MIN_SIZE || n > INTENSITY_MAP_MAX_SIZE || n % 64 != 0) return false;
    const double content = 4.0 + 6.0 * n * n * channels * 4.0;
    return file_bytes >= 0 && content <= double(file_bytes) * MAX_INFLATE_RATIO;
}

void build_levels(intensity_map& map) {
    const int c = map.channels;
    for (int j = 1; j < INTENSITY_MAP_LEVELS; ++j) {
        const int n = map.size >> j, m = n * 2;
        const std::vector<float>& src = map.levels[j - 1];
        std::vector<float>& dst = map.levels[j];
        dst.assign(size_t(6) * n * n * c, 0.0f);
        for (int f = 0; f < 6; ++f)
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < n; ++k)
                    for (int ch = 0; ch < c; ++ch) {
                        auto at = [&](int rr, int kk) {
                            return src[((size_t(f) * m + rr) * m + kk) * c + ch];
                        };
                        // Quarters first: four values near the float limit must not sum past it.
                        dst[((size_t(f) * n + r) * n + k) * c + ch] =
                            0.25f * at(2 * r, 2 * k) + 0.25f * at(2 * r, 2 * k + 1) +
                            0.25f * at(2 * r + 1, 2 * k) + 0.25f * at(2 * r + 1, 2 * k + 1);
                    }
    }
}

bool read_faces(z_stream& stream, unsigned char* chunk, FILE* file, intensity_map& map) {
    const size_t row_values = size_t(map.size) * map.channels;
    std::vector<float> row(row_values);
    std::vector<float>& level = map.levels[0];
    level.resize(row_values * 6 * map.size);
    const float k = intensity_map_scale();
    for (size_t r = 0; r < size_t(6) * map.size; ++r) {
        if (!inflate_read(stream, chunk, CHUNK_SIZE, reinterpret_cast<unsigned char*>(row.data()),
                          row_values * sizeof(float), file))
            return false;
        for (size_t i = 0; i < row_values; ++i) {
            const float v = row[i] * k;
            if (!std::isfinite(v)) return false;
            level[r * row_values + i] = v;
        }
    }
    return true;
}

bool read_stream(z_stream& stream, FILE* file, int channels, intensity_map& map) {
    const auto chunk = std::make_unique<unsigned char[]>(CHUNK_SIZE);
    unsigned char skipped[4];
    if (std::fread(skipped, 1, 4, file) != 4) return false;
    const long file_bytes = remaining_bytes(file);
    int32_t n = 0;
    if (!inflate_read(stream, chunk.get(), CHUNK_SIZE, reinterpret_cast<unsigned char*>(&n), 4, file))
        return false;
    if (!acceptable_size(n, channels, file_bytes)) return false;
    map.size = n;
    map.channels = channels;
    if (!read_faces(stream, chunk.get(), file, map)) return false;
    build_levels(map);
    return true;
}

int load_map_file(const directory_slot& data, const char* name, int channels, intensity_map& map,
                  const char* lacking) {
    FILE* file = fopen_in_dir(data, name, "rb");
    if (!file) {
        report_unopened(make_path(data, name), lacking);
        return 0;
    }
    const bool ok = read_intensity_map(file, channels, map);
    std::fclose(file);
    return ok ? 1 : 0;
}

}  // namespace

float intensity_map_scale() {
    return float(0.015 * double(1.0f / 3.1830987e-7f));
}

bool inflate_read(z_stream_s& stream, unsigned char* chunk, unsigned chunk_size, unsigned char* destination,
                  size_t length, FILE* file) {
    stream.next_out = destination;
    stream.avail_out = unsigned(length);
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            stream.avail_in = unsigned(std::fread(chunk, 1, chunk_size, file));
            stream.next_in = chunk;
        }
        const unsigned before_in = stream.avail_in, before_out = stream.avail_out;
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK && result != Z_BUF_ERROR) return false;
        // Nothing consumed and nothing produced: the file is exhausted.
        if (stream.avail_in == before_in && stream.avail_out == before_out) return false;
    }
    return stream.avail_out == 0;
}

bool read_intensity_map(FILE* file, int channels, intensity_map& map) {
    map = intensity_map{};
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    const bool ok = read_stream(stream, file, channels, map);
    inflateEnd(&stream);
    if (!ok) map = intensity_map{};
    map.loaded = ok;
    return ok;
}

int milkyway_face_size() {
    return gaia_map.loaded ? gaia_map.size : INTENSITY_MAP_MAX_SIZE;
}

void load_gaia_mw_map(const directory_slot& data) {
    load_map_file(data, "Gaia_MW_intensity_map.dat", 3, gaia_map,
                  "the Milky Way of the intensity map is not shown");
}

void load_halpha_map(const directory_slot& data) {
    load_map_file(data, "H_alpha_intensity_map.dat", 1, halpha_map, "the Milky Way shows no H-alpha glow");
}
