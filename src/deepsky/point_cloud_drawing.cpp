/*
 * Draws the distant-galaxy and quasar catalogues as GL points. draw_cloud turns the view scale and
 * pixel size into one alpha and one stride through point_cloud_brightness. For each of the five
 * colour classes, it then walks the class octree against the six view planes into visible_blocks
 * and submits every stride-th point of each listed block straight from that block's array. Galaxy
 * classes each get a blackbody colour, while all quasar classes share one table colour. Depth
 * testing is off while the points draw, and the point size returns to 1 afterwards.
 */
#include "deepsky/point_cloud_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "deepsky/blackbody.h"
#include "deepsky/point_clouds.h"
#include "formats/color_table.h"
#include "formats/settings.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/srgb_tables.h"
#include "scene/render_camera_setup.h"

int64_t point_cloud_points_submitted = 0;

namespace {

// Only this main_mode draws clouds.
constexpr int SPACE_VIEW = 1;
// Alpha is doubled, and the points halved, until the alpha reaches at least this value.
constexpr float MIN_ALPHA = 0.02f;

cull_planes<float> view_planes(const kvl_draw_struct& context) {
    // The view planes come in double and are narrowed to float to match the float octree.
    const auto [normals, offsets] = current_planes(context);
    cull_planes<float> planes;
    for (int i = 0; i < 6; ++i)
        planes.set(i, {float(normals[i].x), float(normals[i].y), float(normals[i].z)}, float(offsets[i]));
    return planes;
}

// The class colour of the distant galaxies, from red (class 0) to blue (class 4).
RGBAf galaxy_class_color(int k) {
    // Class 0 gives a B-V of 2.0, class 2 gives 0.9 and class 4 gives -0.2. The linear colour is
    // dimmed by 0.9 before sRGB encoding.
    const float bv = (1 - 0.25f * float(k)) * 2.2f - 0.2f;
    const vector3<float> linear = xyz_to_linear_srgb(blackbody_xyz(temperature_from_bv(bv))) * 0.9f;
    float rgb[3] = {linear.x, linear.y, linear.z};
    color_linear_to_srgb(rgb);
    return {rgb[0], rgb[1], rgb[2], 1};
}

struct cloud {
    const point_class_blocks& blocks;
    const point_class_octrees& octrees;
    const cloud_ramp& ramp;
    float point_size_setting;
    bool quasars;
};

void draw_class(const cull_planes<float>& planes, const cloud& c, int k, int stride) {
    const octree<float>& tree = c.octrees[size_t(k)];
    const std::vector<point_block>& blocks = c.blocks[size_t(k)];
    // visible_blocks is shared across classes and catalogues, so it is cleared for each class. Its
    // capacity was reserved at load time.
    visible_blocks.clear();
    if (tree.root) tree.root->make_draw_objects_list(planes, visible_blocks);
    // Every stride-th point through the array stride: one call per block, no copying.
    static_assert(sizeof(vector3<float>) == 3 * sizeof(float));
    // The byte stride skips stride-1 points between submitted ones.
    const auto step = GLsizei(sizeof(vector3<float>) * size_t(stride));
    for (const int32_t j : visible_blocks) {
        // Block indices outside this class's list are skipped.
        if (j < 0 || size_t(j) >= blocks.size()) continue;
        const std::vector<vector3<float>>& points = blocks[size_t(j)].points;
        if (points.empty()) continue;
        // Ceiling division: 10 points at stride 4 submit 3 (indices 0, 4 and 8).
        const auto count = GLsizei((points.size() + size_t(stride) - 1) / size_t(stride));
        glVertexPointer(3, GL_FLOAT, step, points.data());
        glDrawArrays(GL_POINTS, 0, count);
        point_cloud_points_submitted += count;
    }
}

void draw_cloud(const kvl_draw_struct& context, float base_size, const cloud& c) {
    // The count is reset before any early return, so it reads 0 when nothing is drawn.
    point_cloud_points_submitted = 0;
    const double s = double(float(context.view_scale));
    if (context.main_mode != SPACE_VIEW || s < GALAXY_CLOUD_MIN_SCALE) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    // q compares base_size with the pixel size in thousandths, and without a positive pixel size
    // it falls back to base_size.
    const double q = context.pixel_size > 0 ? base_size / (context.pixel_size / 0.001) : base_size;
    glPointSize(float(std::max(q, 1.0)) * c.point_size_setting);
    const cloud_brightness b =
        point_cloud_brightness(c.ramp, s, q, global_settings.performance.distant_galaxy_thinning);
    if (b.draw) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // The block points are in scene coordinates, so the eye position is subtracted here.
        glTranslated(-context.eye_position.x, -context.eye_position.y, -context.eye_position.z);
        const cull_planes<float> planes = view_planes(context);
        // The quasar colour is resolved once per frame, not once per class.
        const RGBAf qso = c.quasars ? color_at(resolve_color_index("QSO")) : RGBAf{};
        glEnableClientState(GL_VERTEX_ARRAY);
        for (int k = 0; k < POINT_CLOUD_CLASSES; ++k) {
            const RGBAf color = c.quasars ? qso : galaxy_class_color(k);
            glColor4f(color.r, color.g, color.b, color.a * b.alpha);
            draw_class(planes, c, k, b.stride);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glPopMatrix();
    }
    glEnable(GL_DEPTH_TEST);
    glPointSize(1);
}

}  // namespace

cloud_brightness point_cloud_brightness(const cloud_ramp& ramp, double s, double q, int thinning) {
    // Below the ramp's start nothing is drawn.
    if (s < ramp.start) return {};
    double a = std::min(q, 1.0);
    if (s < ramp.full)
        a *= (std::log(s) - std::log(ramp.start)) / (std::log(ramp.full) - std::log(ramp.start));
    // At twice the fall-off scale the alpha is divided by 4.
    if (s > ramp.falloff) a /= (s / ramp.falloff) * (s / ramp.falloff);
    a *= 0.7;
    if (!(a > 1e-5)) return {};
    int n = 1;
    while (a < MIN_ALPHA) n *= 2, a *= 2;
    const int t = std::clamp(thinning, 0, 10);
    // Thinning t multiplies the stride and the alpha by 2^t, so t = 2 quarters the points and
    // quadruples the alpha.
    n <<= t;
    a *= double(1 << t);
    return {true, float(std::min(a, 1.0)), n};
}

void draw_galaxy_point_cloud(const kvl_draw_struct& context, float base_size) {
    draw_cloud(
        context, base_size,
        {sdss_blocks, sdss_octrees, galaxy_cloud_ramp, global_settings.point_size.distant_galaxies, false});
}

void draw_qso_point_cloud(const kvl_draw_struct& context, float base_size) {
    draw_cloud(context, base_size,
               {qso_blocks, qso_octrees, qso_cloud_ramp, global_settings.point_size.qsos, true});
}
