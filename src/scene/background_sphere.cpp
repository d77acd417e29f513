/*
 * Sets up and draws the sky backgrounds in immediate-mode GL. mult_galactic_matrix turns the
 * current matrix from galactic into scene coordinates, then draw_background_sphere emits a
 * textured unit sphere whose normals equal its positions.
 */
#include "scene/background_sphere.h"

#include <GL/glew.h>

#include "core/constants.h"
#include "gfx/sphere_drawing.h"

// The world turned into the galactic frame.
void mult_galactic_matrix() {
    const matrix3<double>& m = MAT_GAL_TO_ECL;
    // GL reads these 16 values column-major, so each group of four is one column of
    // MAT_GAL_TO_ECL, and the matrix applied is m itself.
    const double gl[16] = {m(0, 0), m(1, 0), m(2, 0), 0, m(0, 1), m(1, 1), m(2, 1), 0,
                           m(0, 2), m(1, 2), m(2, 2), 0, 0,       0,       0,       1};
    glMultMatrixd(gl);
}

// Bands of `step` degrees from the +z pole, s = 1 - lon / 360, t = 1 - lat / 180.
void draw_background_sphere(int step) {
    const sphere_tables& t = get_sphere_tables();
    for (int lat = 0; lat < 180; lat += step) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int lon = 0; lon <= 360; lon += step) {
            // Each longitude adds a vertex on the band's upper edge and one on its lower edge; lon
            // = 360 closes the strip at s = 0.
            for (int edge : {lat, lat + step}) {
                const float p[3] = {t.sin_lat[edge] * t.cos_lon[lon], t.sin_lat[edge] * t.sin_lon[lon],
                                    t.cos_lat[edge]};
                glTexCoord2f(1 - lon / 360.0f, 1 - edge / 180.0f);
                glNormal3fv(p);
                glVertex3fv(p);
            }
        }
        glEnd();
    }
}
