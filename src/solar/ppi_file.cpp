#include "solar/ppi_file.h"

#include <cmath>
#include <cstdio>

#include "core/constants.h"
#include "core/time_span.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"

namespace {

constexpr int COARSE_INDEX_BUCKETS = 100;

// Far beyond any body the files carry (Neptune stays within 4.6e9 km of the Sun), far inside what the
// position arithmetic can take.
constexpr double COORDINATE_LIMIT_KM = 1e11;

bool plausible_position(const double (&c)[4]) {
    for (const double v : c)
        if (std::fabs(v) > COORDINATE_LIMIT_KM) return false;
    return true;
}

const char* fault_of(const trajectory_segment& s, double previous_end) {
    if (!(s.t[0] < s.t[1] && s.t[1] < s.t[2] && s.t[2] < s.t[3])) return "its sample times do not increase";
    if (s.t[0] < JD_SUPPORTED_MIN || s.t[3] > JD_SUPPORTED_MAX) return "its sample times are no date";
    if (!plausible_position(s.x) || !plausible_position(s.y) || !plausible_position(s.z))
        return "a position lies beyond 1e11 km";
    if (s.t[0] < previous_end) return "it starts before the previous record ends";
    return nullptr;
}

// Every whole record of the file, as stored, read in large blocks; the bytes of a last, cut record
// are left out. The count of those bytes.
size_t read_whole_records(FILE* file, std::vector<trajectory_segment>& segments) {
    constexpr size_t block = 4096;
    for (;;) {
        const size_t old = segments.size();
        segments.resize(old + block);
        // Read as bytes, so that a short read tells what of a record was cut.
        const size_t got = std::fread(static_cast<void*>(segments.data() + old), 1,
                                      sizeof(trajectory_segment) * block, file);
        segments.resize(old + got / sizeof(trajectory_segment));
        if (got < sizeof(trajectory_segment) * block) return got % sizeof(trajectory_segment);
    }
}

void report_file(const std::string& path, const dropped_records& dropped, size_t records, size_t cut_bytes) {
    if (records == 0 && cut_bytes == 0) {
        report_file_problem(path, "the file is empty: there is no trajectory");
        return;
    }
    if (cut_bytes > 0)
        report_file_problem(
            path, "cut short: the last " + std::to_string(cut_bytes) + " bytes are no whole record (" +
                      std::to_string(sizeof(trajectory_segment)) + " bytes each) and are left out");
    report_dropped_records(dropped, int(records));
}

}  // namespace

bool load_ppi_file(const std::string& path, kvl_trajectory& trajectory, const char* lacking,
                   bool may_be_absent) {
    const unique_file file = may_be_absent ? open_if_present(path, TRAJECTORY_FILE, lacking)
                                           : open_or_report(path, TRAJECTORY_FILE, lacking);
    if (!file) return false;
    trajectory = {};
    std::vector<trajectory_segment>& segments = trajectory.segments;
    const size_t cut_bytes = read_whole_records(file.get(), segments);
    const size_t records = segments.size();
    dropped_records dropped{path, 0, {}};
    // The good records move down over the dropped ones.
    size_t kept = 0;
    for (size_t record = 0; record < segments.size(); ++record) {
        trajectory_segment s = segments[record];
        const double previous_end = kept == 0 ? -HUGE_VAL : segments[kept - 1].t[3];
        const char* why = s.is_finite() ? fault_of(s, previous_end) : "it holds a number that is not finite";
        if (why) {
            drop_record(dropped, "record " + std::to_string(record) + ", " + why);
            continue;
        }
        s.scale(KM_IN_PC_EXACT);
        segments[kept++] = s;
    }
    segments.resize(kept);
    if (records == 0 || cut_bytes > 0 || dropped.dropped > 0) report_file(path, dropped, records, cut_bytes);
    resample_trajectory(trajectory, COARSE_INDEX_BUCKETS);
    trajectory.loaded = !segments.empty();
    return trajectory.loaded;
}
