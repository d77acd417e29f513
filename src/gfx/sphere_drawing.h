#pragma once
// The textured unit sphere of the current model frame (pole on +z) in immediate mode: latitude
// bands as triangle strips from sine and cosine tables, the step chosen from the sphere's apparent
// size. Main thread only, with the context current.
#include <cmath>
#include <initializer_list>

struct kvl_draw_struct;

// Latitude and longitude tables of whole degrees, filled once by the first sphere drawn.
struct sphere_tables {
    float cos_lat[181], sin_lat[181];
    float cos_lon[361], sin_lon[361];
};
const sphere_tables& get_sphere_tables();

// The step in degrees for a sphere of apparent radius `alpha` (radians): 3 from pi/4 up, else from
// l = trunc((pi/16) / alpha): 60 for l > 85, 45 > 45, 30 > 30, 20 > 20, 15 > 15, 10 > 10, 5 > 5,
// 4 for l = 5, 3 below. Every step divides 180.
int sphere_step_for_apparent_radius(float alpha);
// The step for the sphere seen through a column-major model-view matrix (its translation the
// centre, the length of its first column the radius); 0 when the eye is inside or on the sphere.
int sphere_step_for_view(const double modelview[16]);

struct sphere_vertex {
    float u, v;
    float normal[3];
    float position[3];
};

// The sphere at `step` degrees (a divisor of 180; any other step gives nothing): 180 / step strips,
// from the +z pole down, each walking the longitudes 0, step, ... 360 and giving at each first the
// vertex on the band's upper edge, then the one on its lower edge. u runs from 0 to 1 along a strip,
// from 1 to 0 when mirrored; v is 1 at the +z pole. Normals point inward when asked.
template <typename Sink>
void emit_sphere_strips(int step, bool mirrored, bool inward_normals, Sink& sink) {
    if (step <= 0 || 180 % step != 0) return;
    const sphere_tables& t = get_sphere_tables();
    const float normal_sign = inward_normals ? -1.0f : 1.0f;
    const float du = (mirrored ? -step : step) / 360.0f;
    for (int lat = 0; lat < 180; lat += step) {
        sink.begin_strip();
        float u = mirrored ? 1.0f : 0.0f;
        for (int lon = 0; lon <= 360; lon += step) {
            for (int edge : {lat, lat + step}) {
                sphere_vertex vertex{u, 1.0f - edge / 180.0f, {}, {}};
                const float p[3] = {t.cos_lon[lon] * t.sin_lat[edge], t.sin_lon[lon] * t.sin_lat[edge],
                                    t.cos_lat[edge]};
                for (int k = 0; k < 3; ++k) {
                    vertex.position[k] = p[k];
                    vertex.normal[k] = normal_sign * p[k];
                }
                sink.vertex(vertex);
            }
            u += du;
            u = u < 0 ? 0 : (u > 1 ? 1 : u);
        }
        sink.end_strip();
    }
}

// A quad whose plane passes this close to the eye, as the sine of the angle at which its centre is
// seen above that plane, is seen nearly edge-on: it covers a sliver of no more than this part of its
// own size, or, when the eye is low over it, runs to the horizon. Across such a quad the texture
// coordinates change without bound from one pixel to the next: a software rasteriser's anisotropic
// filter spent seconds on one sliver of a globe seen from 10 km up, where its plain filter costs what
// any other quad does. Such quads are drawn with the plain filter, never left out.
constexpr double EDGE_ON_QUAD_SINE = 0.01;

// Passes every strip of emit_sphere_strips on to `sink`, and before each run of quads tells it
// whether they are seen nearly edge-on through a column-major model-view matrix (the eye at its
// origin), by `sink.edge_on(bool)`: a strip is ended where the kind changes and a new one begun with
// the quad's first pair. Each quad of a band is planar, its corners on two latitudes and two
// longitudes.
template <typename Sink>
struct edge_on_quad_splitter {
    Sink& sink;
    const double* modelview;
    sphere_vertex pair[2], previous[2];
    int in_pair = 0;
    bool have_previous = false, open = false, open_edge_on = false;

    edge_on_quad_splitter(Sink& s, const double m[16]) : sink(s), modelview(m) {}

    void begin_strip() { have_previous = false; }
    void vertex(const sphere_vertex& v) {
        pair[in_pair++] = v;
        if (in_pair < 2) return;
        in_pair = 0;
        if (have_previous) {
            const bool edge_on = seen_edge_on();
            if (!open || edge_on != open_edge_on) begin_run(edge_on);
            sink.vertex(pair[0]);
            sink.vertex(pair[1]);
        }
        previous[0] = pair[0];
        previous[1] = pair[1];
        have_previous = true;
    }
    void end_strip() {
        if (open) sink.end_strip();
        open = false;
    }

  private:
    void begin_run(bool edge_on) {
        if (open) sink.end_strip();
        sink.edge_on(edge_on);
        sink.begin_strip();
        sink.vertex(previous[0]);
        sink.vertex(previous[1]);
        open = true;
        open_edge_on = edge_on;
    }
    void to_eye(const sphere_vertex& v, double e[3]) const {
        const double* m = modelview;
        const float* p = v.position;
        for (int r = 0; r < 3; ++r) e[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    }
    // The normal from the diagonals, which also holds for a band's quad that closes at a pole.
    bool seen_edge_on() const {
        double a[3], b[3], c[3], d[3];  // upper and lower of the previous pair, then of this one
        to_eye(previous[0], a);
        to_eye(previous[1], b);
        to_eye(pair[0], c);
        to_eye(pair[1], d);
        const double p[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        const double q[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        const double n[3] = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
        double centre[3];
        for (int k = 0; k < 3; ++k) centre[k] = (a[k] + b[k] + c[k] + d[k]) / 4;
        const double height = n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2];
        const double reach =
            std::sqrt((n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) *
                      (centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]));
        return std::abs(height) < EDGE_ON_QUAD_SINE * reach;
    }
};

// The sphere at the step of its apparent size, texture not mirrored; nothing when the eye is
// inside. The drawing context is not used.
void draw_textured_sphere(const kvl_draw_struct& context, bool inside);
// The same sphere, also for a view from inside: then the 3-degree mesh with the texture mirrored.
// Seen from outside the texture is mirrored when from_inside is set.
void draw_textured_sphere_ex(bool from_inside, bool inward_normals);
// A body's map bound to the sphere, or texturing off for a body without one.
void bind_sphere_texture(unsigned texture);
// The sphere at a fixed step with no distance test.
void draw_sphere_fixed_step(int step, bool mirrored, bool inward_normals);
