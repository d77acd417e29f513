#pragma once
// The textured unit sphere of the current model frame (pole on +z) in immediate mode: latitude
// bands as triangle strips from sine and cosine tables, the step chosen from the sphere's apparent
// size. Main thread only, with the context current.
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
