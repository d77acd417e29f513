#pragma once
// Tabulated trajectories: segments of four time-tagged points, the record of the ".ppi" files
// (128 bytes: t[4], x[4], y[4], z[4], little-endian doubles, no header). Segments are searched by
// bisection and interpolated one coordinate at a time by Neville's scheme.
#include <bit>
#include <cstdio>
#include <vector>

struct trajectory_segment {
    double t[4]{};  // JD, increasing; the segment spans t[0] .. t[3]
    double x[4]{};
    double y[4]{};
    double z[4]{};

    // False on any short read (a file that ends inside a record) and on a non-finite number, which
    // would break the search by time.
    bool read(FILE* file);
    // Every time and coordinate is a finite number.
    bool is_finite() const;
    // Scales the coordinates, never the times.
    void scale(double unit);
};
static_assert(sizeof(trajectory_segment) == 128);
static_assert(std::endian::native == std::endian::little, "records are read as stored");

// Index of the segment of segments[lo .. hi] that holds t; -1 when t lies outside
// segments[lo].t[0] .. segments[hi].t[3] or lo .. hi is not a range of the vector. A time in a gap
// between two segments gives the later one.
int find_trajectory_segment(const std::vector<trajectory_segment>& segments, double t, int lo, int hi);

// The same search without the range test; it ends for every t, outside times giving an end segment.
int find_trajectory_segment_unchecked(double t, const std::vector<trajectory_segment>& segments, int lo,
                                      int hi);

// Value at x of the polynomial of degree n - 1 through (xs[i], ys[i]). Two equal abscissae give the
// sample nearest to x; n < 1 gives 0.
double neville_interpolate(const double* xs, const double* ys, int n, double x);
