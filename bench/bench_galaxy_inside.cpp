// The Milky Way seen from inside at N = 7,000 samples, stage by stage (projection, triangulation,
// ray march) and as the whole drawn frame, and one black-hole lensing pass, both at 1280 x 720.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <vector>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/kvl_object.h"
#include "deepsky/black_hole_lensing.h"
#include "deepsky/delaunay.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/milky_way_inside.h"
#include "deepsky/sky_mesh.h"
#include "formats/settings.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"
#include "gl_bench_support.h"
#include "platform/system.h"
#include "platform/thread_pool.h"

namespace {

// N is the sample count used at every stage: generate_sky_samples, project_sky_samples and
// galaxy_ray_num in the frame benchmark. WIDTH x HEIGHT is 16:9, like the frustum's -16..16 by
// -9..9 window used below.
constexpr int N = 7000, WIDTH = 1280, HEIGHT = 720;

// 3000 pc beyond the Sun, looking at the galactic centre along the plane; GL units are parsecs.
struct sky_view {
    kvl_draw_struct view;
    double mv[16] = {};
    std::vector<vector3<float>> samples;

    // Builds an orthonormal eye basis. f points at the galactic centre and up is the galactic z
    // axis mapped into the ecliptic frame. r = f x up and u = r x f, so the rows r, u, -f turn
    // world vectors into eye space looking down -z.
    sky_view() {
        const vector3<double> f = galactic_center_position().normalized();
        const vector3<double> up = MAT_GAL_TO_ECL * vector3<double>{0, 0, 1};
        const vector3<double> r = cross(f, up).normalized(), u = cross(r, f);
        view.eye_position = f * -3000.0;
        view.origin_distance = 3000;
        view.world_to_eye = matrix3<double>::from_rows(r, u, -f);
        // Because the basis is orthonormal, the transpose is the exact inverse.
        view.eye_to_world = view.world_to_eye.transposed();
        view.camera_right = {float(r.x), float(r.y), float(r.z)};
        view.camera_up = {float(u.x), float(u.y), float(u.z)};
        // Near 30 and far 25000 in parsecs keep the centre, 3000 away, inside the depth range. The
        // far frustum is a copy, so both passes project the same way.
        view.render_camera.near_frustum = frustum(-16, 16, -9, 9, 30, 25000);
        view.render_camera.far_frustum = view.render_camera.near_frustum;
        view.use_near_planes = true;
        view.pixel_size = 0.001f;
        const matrix3<double>& m = view.world_to_eye;
        // This is the OpenGL column-major form of world_to_eye, with no translation: entry (i, j)
        // goes to index 4j + i, so the first four values are column 0. The eye position is handed
        // to the projection separately.
        const double column_major[16] = {m(0, 0), m(1, 0), m(2, 0), 0, m(0, 1), m(1, 1), m(2, 1), 0,
                                         m(0, 2), m(1, 2), m(2, 2), 0, 0,       0,       0,       1};
        std::copy(column_major, column_major + 16, mv);
        generate_sky_samples(15, 1, 1, N, samples);
        // The tables are built here once, because shared_view constructs this object only once.
        init_bulge_profile_table();
        init_dust_transmittance_tables();
    }
    // Each call projects every sample and then appends a border grid sized from how many of the N
    // samples were kept. It returns a new vector, so the projection benchmark also times its
    // allocation.
    std::vector<vector2<float>> plane() const {
        std::vector<vector2<float>> out;
        project_sky_samples(mv, view.eye_position, samples.data(), N, view.render_camera.near_frustum,
                            global_settings.configuration.screen_z, out);
        append_sky_border_grid(view.render_camera.near_frustum, global_settings.configuration.screen_z,
                               sky_border_grid_size(int(out.size()), N, false), out);
        return out;
    }
};

// A function-local static, built before the timed loop of whichever benchmark asks first and
// shared by all of them after that.
sky_view& shared_view() {
    static sky_view v;
    return v;
}

void BM_sky_mesh_projection(benchmark::State& state) {
    sky_view& v = shared_view();
    size_t kept = 0;
    for (auto _ : state) kept = v.plane().size();
    state.counters["mesh_vertices"] = double(kept);
}
BENCHMARK(BM_sky_mesh_projection)->Unit(benchmark::kMillisecond);

void BM_sky_mesh_triangulation(benchmark::State& state) {
    // The projection runs once, outside timing, so only sorting and triangulation are measured.
    const std::vector<vector2<float>> projected = shared_view().plane();
    // 9 ints per point plus 81 spare points, handed over as size / 3 triangles. For 7000 points
    // that is 63729 ints, room for 21243 triangles.
    std::vector<int> triangles(9 * (projected.size() + 81));
    int count = 0;
    for (auto _ : state) {
        // The copy is made in every iteration because sort_plane_points reorders in place. Each
        // run then starts from the same unsorted input, and the copy is timed with it.
        std::vector<vector2<float>> points = projected;
        sort_plane_points(points);
        // m is read before the resize, so the three appended points lie past the count passed to
        // delaunay_triangulate.
        const int m = int(points.size());
        points.resize(size_t(m) + 3);
        count = delaunay_triangulate(m, points.data(), triangles.data(), int(triangles.size() / 3));
    }
    state.counters["triangles"] = count;
}
BENCHMARK(BM_sky_mesh_triangulation)->Unit(benchmark::kMillisecond);

void BM_sky_mesh_ray_march(benchmark::State& state) {
    sky_view& v = shared_view();
    std::vector<vector2<float>> points = v.plane();
    std::vector<vector3<float>> directions;
    // Directions are computed once; only the march is inside the loop.
    sky_plane_directions(v.mv, points.data(), int(points.size()), global_settings.configuration.screen_z,
                         directions);
    const int m = int(points.size());
    // Three floats per point for each output.
    std::vector<float> emission(3 * size_t(m)), transmittance(3 * size_t(m));
    const galaxy_march_job job{directions.data(), emission.data(), transmittance.data(),
                               sky_observer_in_model_frame(v.mv, v.view.eye_position), 40};
    // One pool work handle is reused by every iteration and closed after the loop.
    thread_pool_work* work = create_thread_pool_work(galaxy_work_callback, galaxy_work_context());
    for (auto _ : state) galaxy_raymarch_threadpool(job, m, processor_count(), work);
    close_thread_pool_work(work);
}
// Real time is used because the march runs on pool threads, whose work the calling thread's CPU
// time would not show.
BENCHMARK(BM_sky_mesh_ray_march)->Unit(benchmark::kMillisecond)->UseRealTime();

// ready stays false when there is no GL context or the off-screen buffer cannot be created. The GL
// frustum repeats sky_view's near frustum, so the fixed-function projection matches the mesh's.
struct gl_frame {
    gl_frame_buffer target;
    bool ready = false;
    gl_frame() {
        if (!gl_ready() || !target.create(COLOR_RENDERBUFFER, WIDTH, HEIGHT, true, false)) return;
        target.bind();
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-16, 16, -9, 9, 30, 25000);
        glMatrixMode(GL_MODELVIEW);
        ready = true;
    }
};

// The whole draw of one frame: projection, triangulation, the march on the pool and both GL passes,
// with the model's star points.
void BM_sky_mesh_frame(benchmark::State& state) {
    gl_frame frame;
    if (!frame.ready) {
        state.SkipWithError("no GL context");
        return;
    }
    sky_view& v = shared_view();
    // Setting this to N makes the drawn frame use the same sample count as the staged benchmarks.
    global_settings.performance.galaxy_ray_num = N;
    thread_pool_work* work = create_thread_pool_work(galaxy_work_callback, galaxy_work_context());
    // The handle is installed before drawing and reset to null before it is closed, so no closed
    // handle stays installed.
    set_galaxy_work(work);
    // The modelview is rotation only; entry.offset below supplies the centre relative to the eye.
    glLoadMatrixd(v.mv);
    kvl_object entry(OBJECT_OUR_GALAXY, 0, 0, 1);
    entry.offset = galactic_center_position() - v.view.eye_position;
    for (auto _ : state) {
        // The flag is cleared before every draw, so each iteration starts from the same state.
        clear_milky_way_drawn_flag();
        draw_milky_way_inside(v.view, 0, entry, true);
        glFinish();
    }
    set_galaxy_work(nullptr);
    close_thread_pool_work(work);
    free_galaxy_sky_mesh();
}
BENCHMARK(BM_sky_mesh_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One lensing pass: capture, upload, the 250 x 250 grid and the black sphere.
void BM_lensing_pass(benchmark::State& state) {
    gl_frame frame;
    if (!frame.ready) {
        state.SkipWithError("no GL context");
        return;
    }
    // This is a copy, so moving the eye here leaves the shared view unchanged for the other
    // benchmarks.
    kvl_draw_struct view = shared_view().view;
    const vector3<double> centre = galactic_center_position();
    // The eye sits 1e-5 from the centre along z, with identity orientation.
    view.eye_position = centre + vector3<double>{0, 0, 1e-5};
    view.world_to_eye = matrix3<double>::identity();
    view.eye_to_world = matrix3<double>::identity();
    glLoadIdentity();
    glScaled(1e6, 1e6, 1e6);
    kvl_object entry(OBJECT_GALACTIC_CENTER, 0, 0.1f, 1);
    entry.offset = centre - view.eye_position;
    for (auto _ : state) {
        draw_black_hole_lensing(view, 0, entry, true);
        glFinish();
    }
}
BENCHMARK(BM_lensing_pass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
