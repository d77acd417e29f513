#include "solar/ppi_file.h"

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

}  // namespace

bool valid_trajectory_segment(const trajectory_segment& segment, double previous_end) {
    return fault_of(segment, previous_end) == nullptr;
}

bool load_ppi_file(const std::string& path, kvl_trajectory& trajectory) {
    unique_file file(fopen_utf8(path.c_str(), "rb"));
    if (!file) return false;
    trajectory = {};
    for (long record = 0;; ++record) {
        trajectory_segment s;
        if (!s.read(file.get())) {
            // A whole record was read: it held a number that is not finite.
            if (std::feof(file.get()) || std::ferror(file.get())) break;
            drop(path, record, "it holds a number that is not finite");
            continue;
        }
        const double previous_end = trajectory.segments.empty() ? -HUGE_VAL : trajectory.segments.back().t[3];
        if (const char* why = fault_of(s, previous_end)) {
            drop(path, record, why);
            continue;
        }
        s.scale(KM_IN_PC_EXACT);
        trajectory.segments.push_back(s);
    }
    resample_trajectory(trajectory, COARSE_INDEX_BUCKETS);
    trajectory.loaded = !trajectory.segments.empty();
    return trajectory.loaded;
}
