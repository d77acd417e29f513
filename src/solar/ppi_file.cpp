#include "solar/ppi_file.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "core/constants.h"
#include "formats/file_open.h"

namespace {

constexpr int COARSE_INDEX_BUCKETS = 100;

const char* fault_of(const trajectory_segment& s, double previous_end) {
    if (!(s.t[0] < s.t[1] && s.t[1] < s.t[2] && s.t[2] < s.t[3])) return "its sample times do not increase";
    if (s.t[0] < previous_end) return "it starts before the previous record ends";
    return nullptr;
}

void drop(const std::string& path, long record, const char* why) {
    std::fprintf(stderr, "%s: record %ld dropped: %s\n", path.c_str(), record, why);
}

// Every whole record of the file, as stored, read in large blocks into a list sized from the file
// once; the bytes of a last, cut record are left out.
void read_whole_records(FILE* file, std::vector<trajectory_segment>& segments) {
    constexpr size_t block = 4096;
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
        segments.reserve(size_t(info.st_size) / sizeof(trajectory_segment) + block);
    for (;;) {
        const size_t old = segments.size();
        segments.resize(old + block);
        const size_t got = std::fread(segments.data() + old, sizeof(trajectory_segment), block, file);
        segments.resize(old + got);
        if (got < block) return;
    }
}

}  // namespace

bool valid_trajectory_segment(const trajectory_segment& segment, double previous_end) {
    return fault_of(segment, previous_end) == nullptr;
}

bool load_ppi_file(const std::string& path, kvl_trajectory& trajectory) {
    unique_file file(fopen_utf8(path.c_str(), "rb"));
    if (!file) return false;
    trajectory = {};
    std::vector<trajectory_segment>& segments = trajectory.segments;
    read_whole_records(file.get(), segments);
    // The good records move down over the dropped ones.
    size_t kept = 0;
    for (size_t record = 0; record < segments.size(); ++record) {
        trajectory_segment s = segments[record];
        const double previous_end = kept == 0 ? -HUGE_VAL : segments[kept - 1].t[3];
        const char* why = s.is_finite() ? fault_of(s, previous_end) : "it holds a number that is not finite";
        if (why) {
            drop(path, long(record), why);
            continue;
        }
        s.scale(KM_IN_PC_EXACT);
        segments[kept++] = s;
    }
    segments.resize(kept);
    resample_trajectory(trajectory, COARSE_INDEX_BUCKETS);
    trajectory.loaded = !segments.empty();
    return trajectory.loaded;
}
