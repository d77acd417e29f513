#pragma once
// Tabulated trajectories of bodies and spacecraft: segments of four samples in time order (core's
// trajectory_segment, scene units), a coarse index over the span that narrows every search to a
// bisection between two neighbouring entries, and Neville interpolation inside a segment.
#include <vector>

#include "core/trajectory_segment.h"
#include "core/vector.h"

struct kvl_trajectory {
    std::vector<trajectory_segment> segments;  // in time order; a segment may start where one ended
    std::vector<int> coarse_index;             // count + 1 segment indices over first .. last
    bool loaded = false;
    double first_time = 0;  // t0 of the first segment
    double last_time = 0;   // t3 of the last segment
};

// Builds the coarse index of `count` buckets (at least 1) and the first and last times; an empty
// trajectory gets an empty index.
void resample_trajectory(kvl_trajectory& trajectory, int count);

// The segment that holds jd (a time in a gap between segments gives the later one); -1 outside
// first .. last, for a non-finite jd and for a trajectory without an index.
int trajectory_segment_index(const kvl_trajectory& trajectory, double jd);

// The cubic through the segment's samples at jd; the origin outside t0 .. t3.
vector3<double> interp_trajectory_segment(const trajectory_segment& segment, double jd);

// The point at jd: the end points before the first and after the last time, the origin when the
// trajectory is not loaded or jd falls in a gap.
vector3<double> interp_trajectory_point(const kvl_trajectory& trajectory, double jd);

// Whether the trajectory is loaded and one of its segments holds jd; then `point` is its point.
bool trajectory_point_at(const kvl_trajectory& trajectory, double jd, vector3<double>& point);
