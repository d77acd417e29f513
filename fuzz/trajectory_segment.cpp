/*
 * Reads segments from the binary input until read fails. It then looks up the first segment's t[1]
 * and the last segment's t[2] across the whole list.
 */
#include "core/trajectory_segment.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    std::vector<trajectory_segment> segments;
    for (trajectory_segment s; s.read(file.get());) segments.push_back(s);
    if (segments.empty()) return 0;
    // The list is non-empty here, so last is at least 0.
    const int last = int(segments.size()) - 1;
    find_trajectory_segment(segments, segments[0].t[1], 0, last);
    find_trajectory_segment(segments, segments[size_t(last)].t[2], 0, last);
    return 0;
}
