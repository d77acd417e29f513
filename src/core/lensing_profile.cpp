#include "core/lensing_profile.h"

#include <cstddef>

double lensing_profile(const deflection_table& table, double x) {
    const auto& rows = table.rows;
    if (rows.empty() || x > table.max_x) return 2 / x;
    if (x < table.min_x) return 0;
    // One row has no neighbour to interpolate towards.
    if (rows.size() == 1) return rows[0].second;
    std::size_t low = 0, high = rows.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (rows[middle].first > x ? high : low) = middle;
    }
    const auto& [x0, y0] = rows[low];
    const auto& [x1, y1] = rows[high];
    if (x1 == x0) return y0;
    // A weighted mean of the two rows stays between them: rows of opposite huge angles, or rows out
    // of order, cannot push it past the float range.
    const double f = (x - x0) / (x1 - x0), t = f > 1 ? 1 : f >= 0 ? f : 0;
    return y0 * (1 - t) + y1 * t;
}
