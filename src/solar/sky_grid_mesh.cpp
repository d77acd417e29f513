/*
 * Draws a sky grid as strips that alternate each column's point in the upper and lower row,
 * optionally tinting every point by lit times its light value.
 */
#include "solar/sky_grid_mesh.h"

#include <GL/glew.h>

#include "solar/planetarium_geometry.h"

void emit_sky_grid(const sky_grid_mesh& mesh, const std::vector<vector3<double>>& points,
                   const vector3<float>* lit) {
    for (int row = 0; row + 1 < mesh.rows; ++row) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int column = 0; column < mesh.columns; ++column) {
            for (int r : {row, row + 1}) {
                // `points` is indexed like the mesh, so it needs rows * columns entries.
                const size_t n = size_t(r * mesh.columns + column);
                if (lit) glColor3fv(srgb_of_linear_vector(*lit * mesh.light[n]).data());
                glTexCoord2f(mesh.tex_coords[n].x, mesh.tex_coords[n].y);
                glVertex3d(points[n].x, points[n].y, points[n].z);
            }
        }
        glEnd();
    }
}
