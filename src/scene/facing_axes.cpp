/*
 * Computes float billboard axes for a direction against the camera's up vector.
 */
#include "scene/facing_axes.h"

void facing_axes(const kvl_draw_struct& d, const vector3<double>& direction, vector3<float>& a,
                 vector3<float>& b) {
    const double n = direction.norm();
    if (!(n > 0)) return;
    const vector3<float> dir{float(direction.x / n), float(direction.y / n), float(direction.z / n)};
    const vector3<float> up{float(d.camera.up.x), float(d.camera.up.y), float(d.camera.up.z)};
    const vector3<float> c = cross(up, dir);
    const float cn = c.norm();
    if (!(cn > 0)) return;
    // dir is unit and a is perpendicular to it, so b needs no normalising.
    a = c * (1 / cn);
    b = cross(a, dir);
}
