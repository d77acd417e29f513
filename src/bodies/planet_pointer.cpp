/*
 * Finds a surface point on a planet from longitude and latitude and marks it with a cross, its
 * coordinates and, with topography, its height in metres. topo_surface_point gives the point in
 * the planet's own frame: a unit-sphere point, pushed out by the height over the radius.
 * draw_planet_pointer expects the current model-view to be that frame, and reads its scale and its
 * distance from the eye to fade the marker. It draws with the depth test off so the ground never
 * hides it.
 */
#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "bodies/planet_drawing.h"
#include "formats/settings.h"
#include "gfx/billboards.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/text_draw.h"
#include "solar/planet_layers.h"
#include "surface/topography.h"

vector3<float> topo_surface_point(TopoSphere* topography, double radius_km, double longitude,
                                  double latitude) {
    // polar is the angle from the north pole, so latitude 90 gives (0, 0, 1).
    const double lon = longitude * std::numbers::pi / 180, polar = (90 - latitude) * std::numbers::pi / 180;
    const vector3<float> unit{float(std::cos(lon) * std::sin(polar)), float(std::sin(lon) * std::sin(polar)),
                              float(std::cos(polar))};
    // Without topography, or with a zero, negative or NaN radius, the point stays on the unit
    // sphere.
    if (!topography || !(radius_km > 0)) return unit;
    const double height_m = topography_height_at(topography, longitude, latitude);
    // Metres over kilometres times 1000: a 2000 m height on a 1000 km radius scales the point by
    // 1.002.
    return unit * float(height_m / (radius_km * 1000) + 1);
}

void draw_planet_pointer(const kvl_draw_struct& context, TopoSphere* topography, double radius_km,
                         double longitude, double latitude) {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // d2 is the squared distance of the frame's origin from the eye, and r2 the squared length of
    // its first axis, that is, its scale.
    const double d2 = m[12] * m[12] + m[13] * m[13] + m[14] * m[14];
    const double r2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    const float fade = pointer_fade(r2, d2);
    if (fade <= 0) return;
    glPushMatrix();
    const vector3<float> p = topo_surface_point(topography, radius_km, longitude, latitude);
    glTranslatef(p.x, p.y, p.z);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    const auto& screen = global_settings.configuration;
    const float distance = toward_eye_pos(context.render_camera);
    // The size grows with the distance from the eye, so the marker keeps about the same size on
    // the screen.
    const float size = context.label_size * 4 / 1.2f * (distance / screen.screen_z) * screen.screen_w / 180;
    glRotatef(180, 0, 1, 0);
    glScalef(size, size, size);
    const RGBAf c = label_color_of_key("PointerPlanet");
    glColor4f(c.r, c.g, c.b, c.a * fade);
    glLineWidth(2);
    glBegin(GL_LINES);
    glVertex3f(-0.3f, 0, 0);
    glVertex3f(0.3f, 0, 0);
    glVertex3f(0, -0.3f, 0);
    glVertex3f(0, 0.3f, 0);
    glEnd();
    // The push keeps the coordinates' offset from moving the height text, which is placed from the
    // cross's centre.
    glPushMatrix();
    glTranslatef(1, 0, 0);
    draw_text_utf8_locked(pointer_text(longitude, latitude), false);
    glPopMatrix();
    if (topography) {
        char height[32];
        std::snprintf(height, sizeof height, "%4.1fm",
                      double(topography_height_at(topography, longitude, latitude)));
        glTranslatef(1, -1, 0);
        draw_text_utf8_locked(height, false);
    }
    glPopAttrib();
    glPopMatrix();
}
