/*
 * Finds and interpolates points on tabulated trajectories. resample_trajectory must run once the
 * segments are filled: it sets first_time, last_time and a coarse index of segment indices at
 * evenly spaced times. trajectory_segment_index uses that index to bound its search, then falls
 * back to the whole list. Points come from Neville interpolation over a segment's four samples.
 */
#include "solar/trajectory.h"

#include <algorithm>
#include <cmath>

namespace {

bool holds(const trajectory_segment& s, double jd) {
    return s.t[0] <= jd && jd <= s.t[3];
}

}  // namespace

void resample_trajectory(kvl_trajectory& trajectory, int count) {
    std::vector<trajectory_segment>& segments = trajectory.segments;
    trajectory.coarse_index.clear();
    if (segments.empty()) return;
    // A count below 1 becomes 1, which gives two entries: the search at first_time and the last
    // index.
    count = std::max(count, 1);
    const int last = int(segments.size()) - 1;
    trajectory.first_time = segments.front().t[0];
    trajectory.last_time = segments.back().t[3];
    const double step = (trajectory.last_time - trajectory.first_time) / count;
    int from = 0;
    for (int i = 0; i < count; ++i) {
        // Each search starts from the previous hit, since the sample times only grow; a miss (-1)
        // is stored and leaves the start unchanged.
        const int found = find_trajectory_segment(segments, trajectory.first_time + step * i, from, last);
        trajectory.coarse_index.push_back(found);
        if (found >= 0) from = found;
    }
    // This closing entry lets bucket k read index[k + 1] for every k below count.
    trajectory.coarse_index.push_back(last);
}

int trajectory_segment_index(const kvl_trajectory& trajectory, double jd) {
    const std::vector<int>& index = trajectory.coarse_index;
    const int last = int(trajectory.segments.size()) - 1;
    if (index.size() < 2 || last < 0) return -1;
    const int c = int(index.size()) - 1;
    const double span = trajectory.last_time - trajectory.first_time;
    // A trajectory of one instant has no buckets to choose from.
    if (!(span > 0)) return find_trajectory_segment(trajectory.segments, jd, 0, last);
    // Example: a span from 0 to 100 with four buckets and jd 30 gives bucket 1.2, so the search
    // runs between index[1] and index[2]; jd 100 gives 4 and returns the last segment.
    const double bucket = (jd - trajectory.first_time) / span * c;
    // Negative, over-range and NaN buckets all fail this test.
    if (!(bucket >= 0 && bucket <= c)) return -1;
    const int k = int(bucket);
    if (k == c) return last;
    // Entries are -1 only where an index was built over segments out of order; search all then.
    const int lower = index[size_t(k)] < 0 ? 0 : index[size_t(k)];
    const int upper = index[size_t(k) + 1] < 0 ? last : index[size_t(k) + 1];
    if (lower == upper) return lower;
    const int found = find_trajectory_segment(trajectory.segments, jd, lower, upper);
    // A date within rounding of a bucket's edge can miss its bucket's segments.
    return found >= 0 ? found : find_trajectory_segment(trajectory.segments, jd, 0, last);
}

vector3<double> interp_trajectory_segment(const trajectory_segment& s, double jd) {
    if (!holds(s, jd)) return {};
    return {neville_interpolate(s.t, s.x, 4, jd), neville_interpolate(s.t, s.y, 4, jd),
            neville_interpolate(s.t, s.z, 4, jd)};
}

vector3<double> interp_trajectory_point(const kvl_trajectory& trajectory, double jd) {
    if (!trajectory.loaded || trajectory.segments.empty()) return {};
    if (jd <= trajectory.first_time)
        return interp_trajectory_segment(trajectory.segments.front(), trajectory.first_time);
    if (jd >= trajectory.last_time)
        return interp_trajectory_segment(trajectory.segments.back(), trajectory.last_time);
    const int j = trajectory_segment_index(trajectory, jd);
    return j < 0 ? vector3<double>{} : interp_trajectory_segment(trajectory.segments[size_t(j)], jd);
}

bool trajectory_point_at(const kvl_trajectory& trajectory, double jd, vector3<double>& point) {
    if (!trajectory.loaded) return false;
    const int j = trajectory_segment_index(trajectory, jd);
    // Unlike interp_trajectory_point there is no clamping here: the segment found must itself hold
    // jd.
    if (j < 0 || !holds(trajectory.segments[size_t(j)], jd)) return false;
    point = interp_trajectory_segment(trajectory.segments[size_t(j)], jd);
    return true;
}
