/*
 * Holds the scale circles' fixed rows in rising radius, with radii in parsecs built from exact AU
 * and light-year factors. scale_line_entry returns a row unchecked, so its index must lie in
 * 0..20. scale_line_anchor_row checks the row and copies its radius, label angle and plane.
 */
#include "core/scale_line_table.h"

#include "core/constants.h"

namespace {

constexpr double AU = AU_IN_PC_EXACT, LY = LY_IN_PC_EXACT;

// Rows up to 10,000 AU lie in the ecliptic and the rest in the galactic plane. Labels sit at 45
// degrees, except the first row (230) and the last (300).
const scale_entry scale_table[SCALE_LINE_COUNT] = {
    {1 * AU, "SCL_1AU", SCALE_PLANE_ECLIPTIC, 230},
    {10 * AU, "SCL_10AU", SCALE_PLANE_ECLIPTIC, 45},
    {100 * AU, "SCL_100AU", SCALE_PLANE_ECLIPTIC, 45},
    {1000 * AU, "SCL_1KAU", SCALE_PLANE_ECLIPTIC, 45},
    {10000 * AU, "SCL_10KAU", SCALE_PLANE_ECLIPTIC, 45},
    {1 * LY, "SCL_1LY", SCALE_PLANE_GALACTIC, 45},
    {3 * LY, "SCL_3LY", SCALE_PLANE_GALACTIC, 45},
    {10 * LY, "SCL_10LY", SCALE_PLANE_GALACTIC, 45},
    {30 * LY, "SCL_30LY", SCALE_PLANE_GALACTIC, 45},
    {100 * LY, "SCL_100LY", SCALE_PLANE_GALACTIC, 45},
    {300 * LY, "SCL_300LY", SCALE_PLANE_GALACTIC, 45},
    {1000 * LY, "SCL_1KLY", SCALE_PLANE_GALACTIC, 45},
    {3000 * LY, "SCL_3KLY", SCALE_PLANE_GALACTIC, 45},
    {1e4 * LY, "SCL_10KLY", SCALE_PLANE_GALACTIC, 45},
    {1e5 * LY, "SCL_100KLY", SCALE_PLANE_GALACTIC, 45},
    {1e6 * LY, "SCL_1MLY", SCALE_PLANE_GALACTIC, 45},
    {1e7 * LY, "SCL_10MLY", SCALE_PLANE_GALACTIC, 45},
    {1e8 * LY, "SCL_100MLY", SCALE_PLANE_GALACTIC, 45},
    {1e9 * LY, "SCL_1GLY", SCALE_PLANE_GALACTIC, 45},
    {1e10 * LY, "SCL_10GLY", SCALE_PLANE_GALACTIC, 45},
    {1.38e10 * LY, "SCL_13GLY", SCALE_PLANE_GALACTIC, 300},
};

}  // namespace

const scale_entry& scale_line_entry(int index) {
    return scale_table[index];
}

bool scale_line_anchor_row(int row, scale_line_row& out) {
    // A row outside 0..20 leaves out unchanged.
    if (row < 0 || row >= SCALE_LINE_COUNT) return false;
    const scale_entry& e = scale_table[row];
    out.radius = e.radius;
    out.angle = e.label_angle;
    // The plane code passes through unchanged: 1 means galactic and 2 means ecliptic.
    out.frame_flag = e.plane;
    return true;
}
