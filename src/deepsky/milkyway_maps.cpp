/*
 * Loads the stellar and H-alpha intensity maps into the two globals and builds each map's lower
 * pyramid levels. read_intensity_map skips four bytes and first tries read_whole, which inflates
 * the whole zlib stream with libdeflate in one call. When that path cannot decide, it seeks back
 * and read_streamed inflates N and then each face row through inflate_read with zlib. Both paths
 * check N against the file size before allocating, and both reject any value that is not finite
 * once multiplied by intensity_map_scale. On success build_levels averages each level into the
 * next; on failure the map is left empty and unloaded.
 */
#include "deepsky/milkyway_maps.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "formats/dropped_records.h"
#include "formats/file_open.h"

// Filled with three channels by load_gaia_mw_map; milkyway_face_size reads its N.
intensity_map gaia_map;
intensity_map halpha_map;

namespace {

// The input buffer of the streaming path, and the most compressed bytes read_whole reads before it
// knows N.
constexpr unsigned CHUNK_SIZE = 65536;
// zlib never expands more than about 1032 times; a larger N cannot be in a file of this size.
constexpr double MAX_INFLATE_RATIO = 1032;

// Accepts N only as a multiple of 64 within the limits, and only if the inflated content (4 bytes
// of N plus 6 faces of N x N x channels floats) fits in file_bytes at the ratio. Example: N = 2048
// with three channels gives about 302 MB of content, so a file under about 293 KB is refused
// before any allocation. A negative file_bytes is refused.
bool acceptable_size(int n, int channels, int64_t file_bytes) {
    if (n < INTENSITY_MAP_MIN_SIZE || n > INTENSITY_MAP_MAX_SIZE || n % 64 != 0) return false;
    const double content = 4.0 + 6.0 * n * n * channels * 4.0;
    return file_bytes >= 0 && content <= double(file_bytes) * MAX_INFLATE_RATIO;
}

// Level j halves level j - 1 by averaging each 2x2 block per face and channel, so levels must be
// built in increasing order. With N a multiple of 64, level 6 still has at least 1 x 1 texel per
// face.
void build_levels(intensity_map& map) {
    const int c = map.channels;
    for (int j = 1; j < INTENSITY_MAP_LEVELS; ++j) {
        const int n = map.size >> j, m = n * 2;
        const std::vector<float>& src = map.levels[j - 1];
        std::vector<float>& dst = map.levels[j];
        // Filled in storage order, so no clearing first.
        dst.clear();
        // Reserved once, so the push_back per value never reallocates.
        dst.reserve(size_t(6) * n * n * c);
        for (int f = 0; f < 6; ++f)
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < n; ++k)
                    for (int ch = 0; ch < c; ++ch) {
                        // Index of texel (rr, kk), channel ch, of face f in the source level,
                        // whose size m is 2n.
                        auto at = [&](int rr, int kk) {
                            return src[((size_t(f) * m + rr) * m + kk) * c + ch];
                        };
                        // Quarters first: four values near the float limit must not sum past it.
                        dst.push_back(0.25f * at(2 * r, 2 * k) + 0.25f * at(2 * r, 2 * k + 1) +
                                      0.25f * at(2 * r + 1, 2 * k) + 0.25f * at(2 * r + 1, 2 * k + 1));
                    }
    }
}

// Inflates the 6 x N rows of level 0, one row of N x channels floats at a time, scaling each
// value. A short stream or a non-finite value stops it with level 0 partly written;
// read_intensity_map then empties the map.
bool read_faces(z_stream& stream, unsigned char* chunk, FILE* file, intensity_map& map) {
    const size_t row_values = size_t(map.size) * map.channels;
    std::vector<float> row(row_values);
    std::vector<float>& level = map.levels[0];
    // Sized for all six faces at once; N has already been checked against the file size.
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
    const int64_t file_bytes = stream_bytes_left(file);
    int32_t n = 0;
    if (!inflate_read(stream, chunk.get(), CHUNK_SIZE, reinterpret_cast<unsigned char*>(&n), 4, file))
        return false;
    // The size check comes before read_faces allocates anything.
    if (!acceptable_size(n, channels, file_bytes)) return false;
    map.size = n;
    map.channels = channels;
    return read_faces(stream, chunk.get(), file, map);
}

bool read_streamed(FILE* file, int channels, intensity_map& map) {
    // Zero-initialised, so zlib uses its default allocators; inflateEnd runs on every path after a
    // successful init.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    const bool ok = read_stream(stream, file, channels, map);
    inflateEnd(&stream);
    return ok;
}

struct decompressor_deleter {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

// Inflates only the first four output bytes to learn N; fails if the bytes read so far cannot
// yield all four.
bool peek_size(const unsigned char* compressed, size_t size, int32_t& n) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(compressed);
    // zlib counts input as unsigned, so the length is capped.
    stream.avail_in = unsigned(std::min<size_t>(size, UINT_MAX));
    stream.next_out = reinterpret_cast<unsigned char*>(&n);
    stream.avail_out = 4;
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    inflateEnd(&stream);
    return (result == Z_OK || result == Z_STREAM_END) && stream.avail_out == 0;
}

// A stream of `content` bytes made by any usual encoder is no longer than this; a longer one only
// misses the fast path.
size_t usual_stream_bound(size_t content) {
    // Example: 302 MB of content allows about 302 KB more, plus 4096 bytes.
    return content + content / 1000 + 4096;
}

// Inflates N and the faces in one call, much faster than row by row. False whenever it cannot tell:
// the caller then lets the streaming reader decide, so that what is accepted stays the same. The
// stream is read onto the heap: the one opener's readers have no descriptor to map.
bool read_whole(FILE* file, int channels, intensity_map& map) {
    const int64_t file_bytes = stream_bytes_left(file);
    if (file_bytes <= 0) return false;
    // At most one chunk is read first, so a header with a bad N never leads to the large buffer.
    std::vector<unsigned char> compressed(std::min<size_t>(size_t(file_bytes), CHUNK_SIZE));
    if (std::fread(compressed.data(), 1, compressed.size(), file) != compressed.size()) return false;
    int32_t n = 0;
    if (!peek_size(compressed.data(), compressed.size(), n) || !acceptable_size(n, channels, file_bytes))
        return false;
    const size_t values = size_t(6) * n * n * channels;
    const size_t have = compressed.size();
    compressed.resize(std::min(size_t(file_bytes), usual_stream_bound(4 + values * sizeof(float))));
    if (std::fread(compressed.data() + have, 1, compressed.size() - have, file) != compressed.size() - have)
        return false;
    // N comes out first, in the slot before the faces.
    std::vector<float> level(values + 1);
    const std::unique_ptr<libdeflate_decompressor, decompressor_deleter> decompressor(
        libdeflate_alloc_decompressor());
    size_t used = 0;
    // With no output length asked for, libdeflate succeeds only when the stream inflates to
    // exactly N plus all the faces.
    if (!decompressor ||
        libdeflate_zlib_decompress_ex(decompressor.get(), compressed.data(), compressed.size(), level.data(),
                                      level.size() * sizeof(float), &used, nullptr) != LIBDEFLATE_SUCCESS)
        return false;
    const float k = intensity_map_scale();
    // Each value moves one slot down as it is scaled, dropping N from the front; pop_back then
    // removes the stale last slot.
    for (size_t i = 0; i < values; ++i) {
        const float v = level[i + 1] * k;
        if (!std::isfinite(v)) return false;
        level[i] = v;
    }
    level.pop_back();
    map.size = n;
    map.channels = channels;
    map.levels[0] = std::move(level);
    return true;
}

// Reports an unreadable file here with `lacking`; a missing file is left to open_or_report.
// Returns 1 when the map loaded, else 0.
int load_map_file(const directory_slot& data, const char* name, int channels, intensity_map& map,
                  const char* lacking) {
    const std::string path = make_path(data, name);
    const unique_file file = open_or_report(path, DATA_MAP_FILE, lacking);
    if (!file) return 0;
    const bool ok = read_intensity_map(file.get(), channels, map);
    if (!ok) report_file_problem(path, std::string("not a compressed intensity map of its size: ") + lacking);
    return ok ? 1 : 0;
}

}  // namespace

float intensity_map_scale() {
    return float(0.015 * double(1.0f / 3.1830987e-7f));
}

bool inflate_read(z_stream_s& stream, unsigned char* chunk, unsigned chunk_size, unsigned char* destination,
                  size_t length, FILE* file) {
    stream.next_out = destination;
    // The length is narrowed to unsigned; the callers in this file pass at most one row (2048 x 3
    // floats, 24576 bytes).
    stream.avail_out = unsigned(length);
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            stream.avail_in = unsigned(std::fread(chunk, 1, chunk_size, file));
            stream.next_in = chunk;
        }
        const unsigned before_in = stream.avail_in, before_out = stream.avail_out;
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        // An early stream end leaves avail_out above 0 unless it fell exactly at `length`, so the
        // final test fails.
        if (result == Z_STREAM_END) break;
        // Z_BUF_ERROR only means no progress on this call; the check below tells whether input has
        // run out.
        if (result != Z_OK && result != Z_BUF_ERROR) return false;
        // Nothing consumed and nothing produced: the file is exhausted.
        if (stream.avail_in == before_in && stream.avail_out == before_out) return false;
    }
    return stream.avail_out == 0;
}

bool read_intensity_map(FILE* file, int channels, intensity_map& map) {
    // Starts empty, and a failed fast attempt resets it again, so the streaming path begins clean.
    map = intensity_map{};
    unsigned char skipped[4];
    bool ok = std::fread(skipped, 1, 4, file) == 4;
    // The position after the skipped bytes, where read_whole began; the streaming path seeks back
    // here after read_whole has consumed input.
    const long start = std::ftell(file);
    if (ok && !read_whole(file, channels, map)) {
        map = intensity_map{};
        ok = start >= 0 && std::fseek(file, start, SEEK_SET) == 0 && read_streamed(file, channels, map);
    }
    if (ok)
        build_levels(map);
    else
        map = intensity_map{};
    map.loaded = ok;
    return ok;
}

int milkyway_face_size() {
    // Before the stellar map loads, the faces are sized for the largest N.
    return gaia_map.loaded ? gaia_map.size : INTENSITY_MAP_MAX_SIZE;
}

void load_gaia_mw_map(const directory_slot& data) {
    load_map_file(data, "Gaia_MW_intensity_map.dat", 3, gaia_map,
                  "the Milky Way of the intensity map is not shown");
}

void load_halpha_map(const directory_slot& data) {
    load_map_file(data, "H_alpha_intensity_map.dat", 1, halpha_map, "the Milky Way shows no H-alpha glow");
}
