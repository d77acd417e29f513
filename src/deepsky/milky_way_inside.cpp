/*
 * Draws the Milky Way as seen from inside it. Sky sample directions are projected onto a plane in
 * front of the camera, padded with a border grid, sorted and Delaunay-triangulated. A ray march
 * through the galaxy model then gives each vertex an emission and a transmittance. The mesh is
 * drawn as a multiplicative dust layer and then an additive light layer, and the model's star
 * lists are added as dust-dimmed points. The mesh state is built lazily on the first draw and
 * dropped by free_galaxy_sky_mesh, and mesh_drawn limits the band to once per space view.
 */
#include "deepsky/milky_way_inside.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "core/galactic_center_position.h"
#include "core/kvl_object.h"
#include "deepsky/blackbody.h"
#include "deepsky/delaunay.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/sky_mesh.h"
#include "formats/settings.h"
#include "gfx/billboards.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/srgb_tables.h"
#include "platform/system.h"

namespace {

// This is the border grid room reserved beyond the sampled points in the plane and triangle
// arrays.
constexpr int MESH_BORDER = 81;
// These are the colour and brightness weight of galaxy_star_lists 0..3, by index.
constexpr float STAR_BV[4] = {0.3f, -0.5f, 0.7f, 1.7f};
constexpr float STAR_WEIGHT[4] = {0.4f, 0.4f, 0.3f, 0.3f};

// plane holds the projected 2-D vertices and directions holds one ray per vertex. triangles holds
// three vertex indices per triangle, and emission and transmittance hold three channels per
// vertex.
struct sky_mesh_state {
    bool first_draw = true;
    int n = 0;
    std::vector<vector3<float>> samples;
    std::vector<vector2<float>> plane;
    std::vector<vector3<float>> directions;
    std::vector<int> triangles;
    std::vector<float> emission, transmittance;
    float star_colors[4][3] = {};
};

sky_mesh_state mesh;
// Cleared at the start of each space view and set by its drawing, on the main thread; atomic.
std::atomic<bool> mesh_drawn{false};
thread_pool_work* pool_work = nullptr;

// The ray count is clamped to 500..100000 and written back into the settings. The triangle room
// allows three ints per triangle and up to three triangles per point.
void alloc_sky_samples() {
    auto& performance = global_settings.performance;
    performance.galaxy_ray_num = std::clamp(performance.galaxy_ray_num, 500, 100000);
    free_galaxy_sky_mesh();
    mesh.n = performance.galaxy_ray_num;
    mesh.samples.reserve(size_t(mesh.n));
    mesh.plane.reserve(size_t(mesh.n) + MESH_BORDER + 3);
    mesh.triangles.reserve(9 * (size_t(mesh.n) + MESH_BORDER));
}

void init_star_colors() {
    init_srgb_tables();
    for (int l = 0; l < 4; ++l) {
        const vector3<float> c = xyz_to_linear_srgb(blackbody_xyz(temperature_from_bv(STAR_BV[l])));
        float rgb[3] = {c.x, c.y, c.z};
        color_linear_to_srgb(rgb);
        std::copy(rgb, rgb + 3, mesh.star_colors[l]);
    }
}

// alloc_sky_samples frees the mesh, which sets first_draw back to true. It must therefore run
// before first_draw is cleared, or every draw would rebuild the mesh.
void first_draw() {
    alloc_sky_samples();
    mesh.first_draw = false;
    init_dust_transmittance_tables();
    generate_sky_samples(15, 1, 1, mesh.n, mesh.samples);
    init_bulge_profile_table();
    init_star_colors();
}

// Emission starts at 0 and transmittance at 1 for every channel of every vertex, so the march
// accumulates light and multiplies in extinction. The thread count is the processor count held
// between 1 and 128.
void ray_march(const double mv[16], const vector3<double>& eye, double h, int m) {
    sky_plane_directions(mv, mesh.plane.data(), m, h, mesh.directions);
    mesh.emission.assign(3 * size_t(m), 0);
    mesh.transmittance.assign(3 * size_t(m), 1);
    galaxy_march_job job;
    job.directions = mesh.directions.data();
    job.emission = mesh.emission.data();
    job.transmittance = mesh.transmittance.data();
    job.observer = sky_observer_in_model_frame(mv, eye);
    job.step = global_settings.performance.galaxy_ray_step_length;
    galaxy_raymarch_threadpool(job, m, std::clamp(processor_count(), 1, 128), pool_work);
}

// The modelview is replaced by a translation to −h, so plane points are drawn in eye space on the
// projection plane. The first pass multiplies the framebuffer by w·t + (1 − w): w = 0 leaves it
// unchanged, and w = 0.5 with t = 0.2 gives 0.6. The second pass adds the emission at alpha w.
void draw_band(int triangles, double h, float w) {
    glPushMatrix();
    glLoadIdentity();
    glTranslated(0, 0, -h);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3 * triangles; ++k) {
        const int v = mesh.triangles[size_t(k)];
        const float* t = &mesh.transmittance[3 * size_t(v)];
        glColor3f(w * t[0] + (1 - w), w * t[1] + (1 - w), w * t[2] + (1 - w));
        glVertex3f(mesh.plane[size_t(v)].x, mesh.plane[size_t(v)].y, 0);
    }
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3 * triangles; ++k) {
        const int v = mesh.triangles[size_t(k)];
        const float* e = &mesh.emission[3 * size_t(v)];
        glColor4f(e[0], e[1], e[2], w);
        glVertex3f(mesh.plane[size_t(v)].x, mesh.plane[size_t(v)].y, 0);
    }
    glEnd();
    glPopMatrix();
}

void draw_model_stars(const kvl_draw_struct& view, const vector3<double>& offset, const sky_star_budget& b,
                      float w) {
    const size_t n0 = galaxy_star_lists[0].size();
    // The budget is shared out in proportion to list 0; without it there is nothing to share.
    if (n0 == 0) return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glPointSize(float(b.point_size >= 1 ? b.point_size : 1));
    const auto& c = global_settings.configuration;
    const float sigma = global_settings.point_size.our_galaxy_stars * 0.3f / c.screen_z * c.screen_w / 180;
    const vector3<float> eye{float(view.eye_position.x), float(view.eye_position.y),
                             float(view.eye_position.z)};
    const vector3<double> centre = galactic_center_position();
    const vector3<float> shift{float(offset.x - centre.x), float(offset.y - centre.y),
                               float(offset.z - centre.z)};
    glBegin(GL_QUADS);
    for (int l = 0; l < 4; ++l) {
        const auto& list = galaxy_star_lists[l];
        // Each list gets its share of the budget in proportion to its size against list 0, capped
        // at its length. For example, with 2000 stars, list 0 at 10000 and list 2 at 5000, they
        // draw 2000 and 1000.
        const size_t count = std::min(list.size(), size_t(double(list.size()) / double(n0) * b.stars));
        const float k = STAR_WEIGHT[l] * w * float(b.fade);
        for (size_t i = 0; i < count; ++i) {
            // Stars behind an optical depth above 2.9 are skipped. The rest index the dust table
            // at 100·tau, clamped to its last row.
            const float tau = calc_galactic_optical_depth(eye, list[i], 3);
            if (tau > 2.9f) continue;
            const float* t = dust_transmittance_table[std::min(int(100 * tau), DUST_TABLE_SIZE - 1)];
            // Star positions are moved by the entry's offset minus the galactic centre. Stars that
            // land on the eye are skipped.
            const vector3<float> r = list[i] + shift;
            if (double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z < 1e-100) continue;
            glColor3f(mesh.star_colors[l][0] * k * t[0], mesh.star_colors[l][1] * k * t[1],
                      mesh.star_colors[l][2] * k * t[2]);
            draw_point_in_batch(sigma, r.norm(), {r.x, r.y, r.z}, view.camera_right, view.camera_up);
        }
    }
    glEnd();
}

}  // namespace

void set_galaxy_work(thread_pool_work* work) {
    pool_work = work;
}

void clear_milky_way_drawn_flag() {
    mesh_drawn = false;
}

// Assigning empty vectors releases their storage as well as their contents.
void free_galaxy_sky_mesh() {
    // A draw after this starts the mesh afresh rather than drawing from empty arrays.
    mesh.first_draw = true;
    mesh.samples = {};
    mesh.plane = {};
    mesh.directions = {};
    mesh.triangles = {};
    mesh.emission = {};
    mesh.transmittance = {};
}

void draw_milky_way_inside(const kvl_draw_struct& view, int, const kvl_object& entry, bool) {
    const double d = (view.eye_position - galactic_center_position()).norm();
    // A weight of zero or less skips the whole layer, including the lazy first build.
    const float w = float(sky_visibility_weight(view.origin_distance, d));
    if (w <= 0) return;
    if (mesh.first_draw) first_draw();
    bool distant = false;
    const int n = std::min(sky_sample_count(mesh.n, d, distant), int(mesh.samples.size()));
    const sky_star_budget budget =
        galaxy_star_budget(view.pixel_size, d, global_settings.performance.galaxy_star_num);
    double mv[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    const auto& c = global_settings.configuration;
    // Near-plane passes project onto the plane at screen_z, and other passes onto the plane midway
    // between mid_z and far_z, each with its own frustum.
    const double h = view.use_near_planes ? c.screen_z : (double(c.mid_z) + c.far_z) / 2;
    const frustum& f =
        view.use_near_planes ? view.render_camera.near_frustum : view.render_camera.far_frustum;
    mesh.plane.clear();
    project_sky_samples(mv, view.eye_position, mesh.samples.data(), n, f, h, mesh.plane);
    // When no sample projects into the frustum, nothing is triangulated or drawn.
    if (mesh.plane.empty()) return;
    append_sky_border_grid(f, h, sky_border_grid_size(int(mesh.plane.size()), mesh.n, distant), mesh.plane);
    sort_plane_points(mesh.plane);
    const int m = int(mesh.plane.size());
    // The m sorted points are followed by three more slots, room that delaunay_triangulate is
    // given along with them.
    mesh.plane.resize(size_t(m) + 3);
    mesh.triangles.resize(9 * (size_t(m) + MESH_BORDER));
    const int triangles =
        delaunay_triangulate(m, mesh.plane.data(), mesh.triangles.data(), int(mesh.triangles.size() / 3));
    ray_march(mv, view.eye_position, h, m);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The band is drawn only while no pass of this view has marked it. Only a pass without near
    // planes sets the mark, so after a far-plane pass, later passes of the view skip the band.
    if (!mesh_drawn) draw_band(triangles, h, w);
    if (!view.use_near_planes) mesh_drawn = true;
    // The stars need both a visible fade and more than 10 stars in the budget.
    if (w * budget.fade > 0.01 && budget.stars > 10) draw_model_stars(view, entry.offset, budget, w);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}
