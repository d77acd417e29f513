#include "solar/ring_shadow_cells.h"

#include <cmath>

namespace {

struct corner_state {
    ring_shadow_corner c;
    bool sunward = false;  // on the Sun's side of the ring plane: no ring between it and the Sun
    bool lit = false;      // faces the Sun
};

double ring_u(const vector3<double>& b, const vector3<double>& to_sun, double inner, double outer) {
    const vector3<double> p = b - to_sun * (b.z / to_sun.z);
    return (std::hypot(p.x, p.y) - inner) / (outer - inner);
}

// Corner k's neighbours along the cell's edges.
constexpr int edge_neighbours[4][2] = {{1, 2}, {0, 3}, {0, 3}, {1, 2}};

// A sunward corner moves to where an edge toward a shadowed corner crosses the ring plane, and a
// corner far past the outer edge moves to the edge where a neighbour lies inside it.
void clip_corner(corner_state (&s)[4], int k, const vector3<double>& to_sun, double inner, double outer) {
    for (int n : edge_neighbours[k]) {
        const corner_state& o = s[n];
        if (s[k].sunward && !o.sunward) {
            const double t = s[k].c.point.z / (s[k].c.point.z - o.c.point.z);
            s[k].c.point = s[k].c.point + (o.c.point - s[k].c.point) * t;
            s[k].c.u = ring_u(s[k].c.point, to_sun, inner, outer);
            s[k].sunward = false;
            return;
        }
    }
    for (int n : edge_neighbours[k]) {
        const corner_state& o = s[n];
        if (s[k].c.u > 1.1 && o.c.u < 1) {
            const double t = (s[k].c.u - 1) / (s[k].c.u - o.c.u);
            s[k].c.point = s[k].c.point + (o.c.point - s[k].c.point) * t;
            s[k].c.u = 1;
            return;
        }
    }
}

}  // namespace

std::vector<ring_shadow_cell> ring_shadow_cells(const std::vector<vector3<double>>& points,
                                                const std::vector<vector3<double>>& normals, int rows,
                                                int columns, const vector3<double>& to_sun, double inner,
                                                double outer) {
    std::vector<ring_shadow_cell> cells;
    if (std::abs(to_sun.z) < 1e-9 || !(outer > inner)) return cells;  // the Sun in the ring plane
    const auto state_of = [&](int j, int m) {
        const size_t n = size_t(j * columns + m);
        corner_state s;
        s.c.point = points[n];
        s.c.u = ring_u(points[n], to_sun, inner, outer);
        s.sunward = points[n].z * to_sun.z >= 0;
        s.lit = dot(normals[n], to_sun) > 0;
        return s;
    };
    for (int j = 0; j + 1 < rows; ++j) {
        for (int m = 0; m + 1 < columns; ++m) {
            corner_state s[4] = {state_of(j, m), state_of(j + 1, m), state_of(j, m + 1),
                                 state_of(j + 1, m + 1)};
            bool all_sunward = true, all_inside = true, all_outside = true, all_dark = true;
            for (const corner_state& c : s) {
                all_sunward = all_sunward && c.sunward;
                all_inside = all_inside && c.c.u < 0;
                all_outside = all_outside && c.c.u > 1;
                all_dark = all_dark && !c.lit;
            }
            if (all_sunward || all_inside || all_outside || all_dark) continue;
            for (int k = 0; k < 4; ++k) clip_corner(s, k, to_sun, inner, outer);
            ring_shadow_cell cell;
            for (int k = 0; k < 4; ++k) cell.corners[k] = s[k].c;
            cells.push_back(cell);
        }
    }
    return cells;
}
