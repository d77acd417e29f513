/*
 * Reads, checks and scales 128-byte trajectory records and evaluates them. find_trajectory_segment
 * checks that t lies inside the range, then runs the unchecked bisection. neville_interpolate then
 * evaluates one coordinate from four samples. Scaling touches only the coordinates, so the times
 * stay JDs for the search.
 */
#include "core/trajectory_segment.h"

#include <algorithm>
#include <cmath>

bool trajectory_segment::read(FILE* file) {
    // Reads four doubles per array in t, x, y, z order, matching the record layout.
    for (double* group : {t, x, y, z})
        if (std::fread(group, sizeof(double), 4, file) != 4) return false;
    // A record that was read whole but holds a NaN or an infinity is still refused.
    return is_finite();
}

bool trajectory_segment::is_finite() const {
    for (const double* group : {t, x, y, z})
        if (!std::all_of(group, group + 4, [](double v) { return std::isfinite(v); })) return false;
    return true;
}

void trajectory_segment::scale(double unit) {
    for (int i = 0; i < 4; ++i) {
        x[i] *= unit;
        y[i] *= unit;
        z[i] *= unit;
    }
}

// Expects the segments sorted by time. Each round tests mid's span and otherwise moves lo or hi
// onto mid. It ends when they are adjacent or equal and returns hi. For example, spans [0,1] and
// [2,3] with t = 1.5 test segment 0, miss, and return 1.
int find_trajectory_segment_unchecked(double t, const std::vector<trajectory_segment>& segments, int lo,
                                      int hi) {
    for (;;) {
        const int mid = lo + (hi - lo) / 2;
        const trajectory_segment& s = segments[mid];
        if (s.t[0] <= t && t <= s.t[3]) return mid;
        if (hi - lo <= 1) return hi;
        if (t > s.t[3])
            lo = mid;
        else
            hi = mid;
    }
}

int find_trajectory_segment(const std::vector<trajectory_segment>& segments, double t, int lo, int hi) {
    // Turns away empty ranges and ranges outside the vector before any index is read.
    if (lo < 0 || hi < lo || hi >= int(segments.size())) return -1;
    // The negated test also turns away a NaN t.
    if (!(segments[lo].t[0] <= t && t <= segments[hi].t[3])) return -1;
    return find_trajectory_segment_unchecked(t, segments, lo, hi);
}

double neville_interpolate(const double* xs, const double* ys, int n, double x) {
    if (n < 1) return 0;
    // Up to eight samples use stack arrays; more samples use heap vectors.
    constexpr int local = 8;
    double c_local[local], d_local[local];
    std::vector<double> c_heap, d_heap;
    double *c = c_local, *d = d_local;
    if (n > local) {
        c_heap.resize(n);
        d_heap.resize(n);
        c = c_heap.data();
        d = d_heap.data();
    }
    // ns finds the sample nearest x. Its value seeds y, and each tableau column then adds one
    // correction.
    int ns = 0;
    double nearest = std::abs(x - xs[0]);
    for (int i = 0; i < n; ++i) {
        const double distance = std::abs(x - xs[i]);
        if (distance < nearest) {
            ns = i;
            nearest = distance;
        }
        c[i] = d[i] = ys[i];
    }
    const double nearest_sample = ys[ns];
    // The post-decrement leaves ns one below the nearest sample, the position the correction path
    // starts from.
    double y = ys[ns--];
    for (int m = 1; m < n; ++m) {
        for (int i = 0; i < n - m; ++i) {
            // ho and hp are the distances from x to the two abscissae spanned by this tableau
            // entry. den is zero exactly when those abscissae repeat.
            const double ho = xs[i] - x, hp = xs[i + m] - x;
            const double w = c[i + 1] - d[i];
            double den = ho - hp;
            if (den == 0) return nearest_sample;  // a malformed segment: keep the body on its track
            den = w / den;
            d[i] = hp * den;
            c[i] = ho * den;
        }
        // Takes the upper correction c while the path has room above ns, or else the lower
        // correction d, moving ns down. This keeps the path near the middle of the tableau.
        y += (2 * (ns + 1) < n - m) ? c[ns + 1] : d[ns--];
    }
    // Samples a few denormals apart, or near the largest double, overflow the differences: the
    // nearest sample then stands in, as for equal times, rather than a NaN spreading to the body.
    return std::isfinite(y) ? y : nearest_sample;
}
