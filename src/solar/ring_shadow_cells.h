#pragma once
// The ring's shadow on its planet seen from the ground: the cells of the planet's sky mesh that the
// ring's shadow crosses, each corner with the ring radius its light ray passes through, clipped to
// the ring plane and to the ring's outer edge. Pure geometry in the planet's frame.
#include <vector>

#include "core/vector.h"

struct ring_shadow_corner {
    vector3<double> point;  // on the body, planet radii, body frame
    double u = 0;           // (ring radius - inner) / (outer - inner) where the ray toward the Sun crosses
};
struct ring_shadow_cell {
    ring_shadow_corner corners[4];  // strip order (j, m), (j + 1, m), (j, m + 1), (j + 1, m + 1)
};

// `points` and `normals` the mesh's rows x columns body points and outward normals (body frame),
// `to_sun` the unit direction toward the Sun in the body frame, the ring's radii in planet radii.
std::vector<ring_shadow_cell> ring_shadow_cells(const std::vector<vector3<double>>& points,
                                                const std::vector<vector3<double>>& normals, int rows,
                                                int columns, const vector3<double>& to_sun, double inner,
                                                double outer);
