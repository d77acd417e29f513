#pragma once
// A body seen from the ground as a grid of points on the sky sphere, lit point by point: the Moon's
// disc and a planet's spheroid are built into one and drawn from it, one triangle strip per pair of
// neighbouring rows. Main thread, context current for drawing.
#include <vector>

#include "core/vector.h"

// Row-major (row * columns + column).
struct sky_grid_mesh {
    int rows = 0, columns = 0;
    std::vector<vector3<double>> vertices;  // on the drawing sphere
    std::vector<vector2<float>> tex_coords;
    std::vector<float> light;  // max(0, n . l)
};

struct sky_grid_point {
    vector3<double> vertex;
    vector2<float> tex_coord;
    float light = 0;
};

// The grid of `point(row, column)`, called row by row.
template <typename Point>
void build_sky_grid(sky_grid_mesh& mesh, int rows, int columns, Point point) {
    mesh.rows = rows;
    mesh.columns = columns;
    const size_t n = size_t(rows) * size_t(columns);
    mesh.vertices.reserve(n);
    mesh.tex_coords.reserve(n);
    mesh.light.reserve(n);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const sky_grid_point p = point(row, column);
            mesh.vertices.push_back(p.vertex);
            mesh.tex_coords.push_back(p.tex_coord);
            mesh.light.push_back(p.light);
        }
}

// The strips through `points` (the grid's vertices, or other points laid out as the grid) with the
// grid's texture coordinates; with `lit`, each point takes the sRGB colour of lit times its light.
void emit_sky_grid(const sky_grid_mesh& mesh, const std::vector<vector3<double>>& points,
                   const vector3<float>* lit);
