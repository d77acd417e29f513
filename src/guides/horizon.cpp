/*
 * Draws the planetarium's ground, compass letters and horizon grid, and works out how opaque the
 * ground should be. The vertical is the direction from the target body's centre to the camera, and
 * altitudes of the view direction and the Sun are measured against it. `draw_compass` layers a
 * black dome, the skylines and the letters. `draw_ground_footprint` writes only depth with the
 * same dome mesh. The dome mesh is built once on first use and shared by both.
 */
#include "guides/horizon.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/angle_units.h"
#include "core/body_positions.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/ui_strings.h"
#include "guides/coordinate_grids.h"
#include "guides/sky_lines.h"
#include "guides/sphere_grid.h"
#include "scene/landing_site.h"
#include "scene/object_positions.h"
#include "scene/program_look.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "surface/skylines.h"

// Clockwise from south in 45-degree steps; index i is placed at azimuth 45 i - 90, so S sits at
// -90, E at 0, N at 90 and W at 180.
const char* const compass_keys[8] = {"COMPASS_S", "COMPASS_SE", "COMPASS_E", "COMPASS_NE",
                                     "COMPASS_N", "COMPASS_NW", "COMPASS_W", "COMPASS_SW"};

namespace {

constexpr float HALF_PI = float(std::numbers::pi / 2);
constexpr int DOME_RINGS = 19, DOME_POINTS = 73;

vector3<double> target_up(const camera_state& camera) {
    // The vertical at the observer points from the centre of the current target to the camera.
    return (camera.position - get_object_position(current_target_object())).normalized();
}

// 90 degrees less the angle between d and the vertical, radians.
float altitude_of(const vector3<double>& d, const vector3<double>& up) {
    const double c = dot(d, up);
    // A NaN dot product gives altitude 0; clamping keeps acos inside its domain. Example: c = 0.5
    // gives pi/2 - pi/3, which is 30 degrees.
    if (!std::isfinite(c)) return 0;
    if (c >= 1) return HALF_PI;
    if (c <= -1) return -HALF_PI;
    return float(std::numbers::pi / 2 - std::acos(c));
}

const vector3<float>* dome_mesh() {
    // There are 19 rings from the nadir (phi 0) up to the horizon (phi 90) and 73 points per ring;
    // the 73rd point repeats the first at 360 degrees, closing the ring.
    static vector3<float> mesh[DOME_RINGS * DOME_POINTS];
    static bool built = false;
    if (built) return mesh;
    for (int i = 0; i < DOME_RINGS; ++i)
        for (int j = 0; j < DOME_POINTS; ++j) {
            const double phi = 5.0 * i, theta = 5.0 * j;
            mesh[i * DOME_POINTS + j] = {float(cos_deg(theta) * sin_deg(phi)),
                                         float(sin_deg(theta) * sin_deg(phi)), float(-cos_deg(phi))};
        }
    built = true;
    return mesh;
}

void dome_quads() {
    const vector3<float>* mesh = dome_mesh();
    glBegin(GL_QUADS);
    // This gives 18 x 72 quads; the vertex order sets the winding that face culling in the callers
    // keeps.
    for (int i = 0; i + 1 < DOME_RINGS; ++i)
        for (int j = 0; j + 1 < DOME_POINTS; ++j)
            for (const int v : {(i + 1) * DOME_POINTS + j, (i + 1) * DOME_POINTS + j + 1,
                                i * DOME_POINTS + j + 1, i * DOME_POINTS + j})
                glVertex3f(mesh[v].x, mesh[v].y, mesh[v].z);
    glEnd();
}

void draw_dome(float opacity) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The dome is drawn without depth testing, as a black layer at the given opacity over what is
    // behind it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glColor4f(0, 0, 0, opacity);
    dome_quads();
}

void draw_compass_letters() {
    if (!use_grid_color("DirectionLetter")) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    // The letters are drawn at radius 0.99, inside the dome, at the altitude set in the
    // planetarium settings.
    glScalef(0.99f, 0.99f, 0.99f);
    const float tau = global_settings.planetarium_mode.direction_altitude;
    for (int i = 0; i < 8; ++i)
        place_grid_label(45.0f * float(i) - 90, tau, 1, 0.04f, ui_text(compass_keys[i]));
    glPopMatrix();
    glDisable(GL_BLEND);
}

void draw_horizon_labels(float size) {
    // These are the azimuths, in degrees, of the eight compass labels on the horizon grid.
    static const float alphas[8] = {-90, -43.5f, 0, 46.5f, 91.5f, 136.5f, 180, 226.5f};
    constexpr float r = 1.00001f;
    for (int k = 0; k < 8; ++k) place_grid_label(alphas[k], 0.3f, r, size, ui_text(compass_keys[k]));
    // Altitude labels run from -90 to 90 in steps of 15 along one azimuth line.
    for (int a = -90; a <= 90; a += 15) place_grid_number(89.7f, float(a) + 0.3f, r, size, a, DEGREE_SIGN);
}

// The view follows a body other than the one the observer stands on, or still looks where the
// program turned it onto one.
bool programs_look() {
    return (get_mode(VIEW_TARGET_MODE) == 1 && get_mode(VIEW_TARGET) != get_mode(TARGET)) ||
           planetarium_look_is_programs();
}

}  // namespace

float view_direction_altitude(const camera_state& camera) {
    const quaternion<double>& q = camera.orientation;
    // A zero-norm orientation is divided by 1 instead of 0.
    const double n = std::sqrt(q.norm2()) > 0 ? std::sqrt(q.norm2()) : 1;
    const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
    // This is the camera's -z axis turned by the normalized quaternion, i.e. the direction the
    // view looks along.
    const vector3<double> v =
        vector3<double>{-2 * (x * z + w * y), -2 * (y * z - w * x), 2 * (x * x + y * y) - 1}.normalized();
    return altitude_of(v, target_up(camera));
}

float sun_altitude(const camera_state& camera) {
    return altitude_of((sun_position - camera.position).normalized(), target_up(camera));
}

float view_ground_opacity(const camera_state& camera) {
    // Only a look of the user's own below the horizon thins the ground: a body the program turned
    // the view to that sets, or has set, stays behind it, as it does in the sky.
    if (programs_look()) return 1;
    return ground_opacity(view_direction_altitude(camera));
}

float ground_opacity(float altitude) {
    if (!(altitude < 0)) return 1;
    // t runs from 0 at -5 degrees to 1 at the horizon, and the result is 0.5 + 0.5 t. At -2.5
    // degrees it is 0.75; at -5 degrees and below it is 0.5. Altitudes of 0 or more, and NaN, give
    // 1.
    const float t = (altitude + 5 * float(DEG_TO_RAD)) / (5 * float(DEG_TO_RAD));
    return t <= 0 ? 0.5f : t + (1 - t) * 0.5f;
}

void draw_compass(const camera_state& camera) {
    const float opacity = view_ground_opacity(camera);
    draw_dome(opacity);
    // The skylines take the Sun's altitude and the same ground opacity as the dome.
    draw_skylines(sun_altitude(camera), opacity);
    draw_compass_letters();
    // The dome's culling is its own: later layers of the frame draw both faces.
    glDisable(GL_CULL_FACE);
}

bool draw_ground_footprint(const camera_state& camera, float depth) {
    // It draws only while the ground is fully opaque; false means no depth was written.
    if (view_ground_opacity(camera) < 1) return false;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    // Colour writes are masked off, so only depth is written.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // With GL_ALWAYS and a zero-width depth range, every dome fragment writes exactly `depth`,
    // whatever was already in the buffer.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDepthRange(depth, depth);
    dome_quads();
    // Restores the masks, depth function and range, viewport and enables pushed above.
    glPopAttrib();
    return true;
}

void draw_horizon_grid(const kvl_draw_struct& draw) {
    const kvl_object body = scene_object(draw.target_index);
    // Only a planet or satellite has a ground frame to hang the grid on.
    if (body.kind != OBJECT_PLANET && body.kind != OBJECT_SATELLITE) return;
    if (!use_grid_color("HorizonCoord")) return;
    glLineWidth(sky_line_width(draw, 1));
    glPushMatrix();
    apply_observer_frame();
    // Labels are drawn in the observer frame; the grid below uses the local horizontal frame of
    // the site's longitude and latitude on the body.
    draw_horizon_labels(0.0125f * draw.label_size);
    glPopMatrix();
    const location site = current_location();
    const matrix3<double> frame = local_horizontal_frame(body, site.longitude, site.latitude);
    matrix3<float> m;
    // The double frame is narrowed to float for `draw_sphere_grid`.
    for (int i = 0; i < 9; ++i) m.m[i] = float(frame.m[i]);
    use_grid_color("HorizonCoord");
    glPushMatrix();
    glScalef(1.00001f, 1.00001f, 1.00001f);
    draw_sphere_grid(draw, m);
    glPopMatrix();
    glLineWidth(1);
}
