/*
 * Draws a planet on the sky sphere as seen from the ground, either as an icon cut from the star
 * sprite sheet or as a sphere mesh placed at the drawing radius. For the sphere, a planet_pass
 * gathers the view record, the body, its orientation, the light direction, the sky and extinction
 * colours, and whether the disc is under a pixel. The sphere then goes through the surface program
 * or, failing that, through a fixed-function grid with the ring's shadow. The ring is split into a
 * far half drawn before the sphere and a near half drawn after it, with eclipse shadows and place
 * names in between. Depth testing is off for the sphere, so this order alone decides what covers
 * what.
 */
#include "bodies/planet_planetarium.h"

#include <GL/glew.h>

#include <array>
#include <cmath>

#include "bodies/air_and_eclipses.h"
#include "bodies/places_from_ground.h"
#include "bodies/planetarium_objects.h"
#include "bodies/ring_drawing.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "deepsky/star_sprites.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/sphere_drawing.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/planet_lonlat.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/particle_ring.h"
#include "solar/planetarium_geometry.h"
#include "solar/ring_shadow_cells.h"
#include "solar/solar_textures.h"
#include "surface/body_shading.h"
#include "surface/eclipse_shadows.h"
#include "surface/planet_atmospheres.h"
#include "surface/planet_shading.h"
#include "surface/ring_shading.h"
#include "surface/sky_from_ground.h"

namespace {

constexpr int MERCURY = 0;
constexpr int SATURN = 5;
// Atmosphere row fetched for the Earth's air.
constexpr int EARTH_ATMOSPHERE = 2;
// The ring record holds no opacity of its own for the shadow: the texture's alpha gives it.
constexpr float RING_SHADOW_ALPHA = 1;
constexpr double TEXTURE_SHIFT = 0.5;  // the maps start at longitude 180

// Planet, sky and extinction colours of one draw.
struct planet_pass {
    // Points into planet_view_info and planets, and is valid only during one draw.
    const planet_view_record* view = nullptr;
    const planet* body = nullptr;
    // The body's rotation matrix, transposed; transposing it once more carries the Sun direction
    // into the body frame for the ring shadow.
    matrix3<double> body_to_world;
    // Unit direction from the planet to the Sun, or +z when the two coincide.
    vector3<double> to_light;
    std::array<float, 3> sky{0, 0, 0};  // sRGB: the light the air scatters in front of the planet
    // Scales the surface colour. It stays (1, 1, 1) unless the observer is on the Earth with air
    // on and the planet is not wholly below the plane.
    vector3<float> extinction{1, 1, 1};
    bool point = false;  // a disc under a pixel across
};

// True when the draw's target is this planet; the billboard draws no icon for it.
bool is_observer_planet(const kvl_draw_struct& draw, int planet) {
    const kvl_object body = scene_object(draw.target_index);
    return body.kind == OBJECT_PLANET && body.index == planet;
}

// The planet is not wholly below the plane through the eye perpendicular to `up`.
bool above_plane(const planet_view_record& v, const vector3<double>& up) {
    // The centre may lie up to one radius below the plane, so a half-set planet still counts. With
    // radius 0.01, a dot product of −0.005 passes and −0.02 does not.
    return dot(v.relative_position, up) >= -v.radius;
}

// A disc under a pixel across is a point of light, which adds to the sky and to all else behind it
// instead of covering them (a sub-pixel disc still fills a pixel or none).
bool seen_as_point(const kvl_draw_struct& draw, const planet_view_record& v) {
    // The diameter on screen is twice the radius times the sky magnification: radius 0.001 at
    // magnification 2 gives 0.004, a point if the pixel size is 0.005.
    return 2 * v.radius * sky_magnification(draw.sky_radius) < draw.pixel_size;
}

void add_point_light() {
    // Additive blending, so the point only brightens what lies behind it; draw_planet_planetarium
    // sets alpha blending again at its end.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void fill_colours(const kvl_draw_struct& draw, int atmosphere, float intensity, planet_pass& pass) {
    atmosphere_record air;
    // The colours stay at their defaults (black sky, no extinction) unless the observer is on the
    // Earth, air is on and the Earth's atmosphere record exists.
    if (!observer_on_earth(draw) || atmosphere == 0 || !get_body_atmosphere(EARTH_ATMOSPHERE, air)) return;
    float sky[3] = {0, 0, 0};
    // The scattered light comes back linear and is converted to sRGB; if the call reports false,
    // the sky stays black.
    if (planetarium_scattered_light(draw, pass.view->relative_position, intensity, intensity, sky))
        pass.sky = srgb_of_linear_vector({sky[0], sky[1], sky[2]});
    // Up here is the direction from the Earth's centre to the camera, and extinction applies only
    // while the planet is not wholly below that plane.
    const vector3<double> up = (draw.camera.position - planet_object_position(EARTH_INDEX)).normalized();
    if (above_plane(*pass.view, up))
        pass.extinction = earth_extinction(draw, pass.view->relative_position, 1000, 1.5f);
}

void bind_surface_texture(unsigned texture) {
    bind_sphere_texture(texture);
    // Modulate makes the vertex colour, such as the extinction, scale the texture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void bind_surface(const planet& p) {
    bind_surface_texture(p.texture);
}

particle_ring* ring_of(const planet& p) {
    return p.ring >= 0 && size_t(p.ring) < ring_list.size() ? &ring_list[size_t(p.ring)] : nullptr;
}

body_shading shading_of(const planet_pass& pass) {
    body_shading body;
    // `dir` is the view record's relative position as given, and `ratio` is its radius.
    body.dir = pass.view->relative_position;
    body.ratio = pass.view->radius;
    body.mpw = pass.body_to_world;
    body.light = -pass.to_light;
    body.flattening = pass.body->flattening;
    body.normal_map = pass.body->normal_map;
    body.planetarium = true;
    return body;
}

// One half of the ring in the planet's frame placed on the sky sphere.
void draw_ring_half(const kvl_draw_struct& draw, const planet_pass& pass, particle_ring& ring, double radius,
                    bool near) {
    // The shadow table is refreshed for each half, from the same shading values the sphere uses.
    const body_shading body = shading_of(pass);
    update_ring_shadow_table(ring, draw, body);
    // The ring's drawing keeps the blending it is given.
    if (pass.point) add_point_light();
    ring_view view = ring_view_of(body, true, near);
    // The ring takes the extinction as its colour, so the air dims it just as it dims the disc.
    view.color = {pass.extinction.x, pass.extinction.y, pass.extinction.z};
    // The frame moves to the planet's place on the sky sphere, turns by the body's orientation,
    // then scales by the planet's radius times the drawing radius.
    const vector3<double> c = body.dir * radius;
    const double scale = body.ratio * radius;
    glPushMatrix();
    glTranslated(c.x, c.y, c.z);
    double m[16] = {};
    // OpenGL matrices are column-major: element (row r, column k) goes to index 4k + r. The
    // translation stays zero and m[15] is 1.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) m[4 * k + r] = body.mpw(r, k);
    m[15] = 1;
    glMultMatrixd(m);
    glScaled(scale, scale, scale);
    draw_ring_fixed_function(ring, draw, view);
    glPopMatrix();
}

bool draw_shaded(const planet_pass& pass, int planet, float view_angle) {
    // False without shaders, which sends the caller to the fixed-function path.
    if (!shaders_in_use()) return false;
    bind_surface(*pass.body);
    glEnable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Variant 2 for Mercury, 1 for Saturn and 0 for the rest pick the sphere mesh shader's
    // variant.
    const int variant = planet == MERCURY ? 2 : planet == SATURN ? 1 : 0;
    const float light[3] = {pass.extinction.x, pass.extinction.y, pass.extinction.z};
    // A point's sky already lies behind it.
    const float none[3] = {0, 0, 0};
    // The sky argument is black for a point, which is drawn additively over the sky already there.
    if (pass.point) add_point_light();
    return draw_sphere_mesh_shaded(variant, shading_of(pass), float(TEXTURE_SHIFT), light,
                                   pass.point ? none : pass.sky.data(), view_angle);
}

// The ring's shadow over the sphere; the texture's alpha carries the ring's opacity.
void draw_ring_shadow(const planet_sky_mesh& mesh, const planet_pass& pass, const particle_ring& ring,
                      double radius) {
    // The Sun direction is taken into the body frame through the transpose, since the mesh's
    // points and normals and the ring's radii are all given in that frame.
    const vector3<double> to_sun = pass.body_to_world.transposed() * pass.to_light;
    const std::vector<ring_shadow_cell> cells =
        ring_shadow_cells(mesh.body_points, mesh.body_normals, PLANET_MESH_ROWS, PLANET_MESH_COLUMNS, to_sun,
                          ring.inner_radius, ring.outer_radius);
    bind_surface_texture(unsigned(ring.texture));
    // Clamping keeps cells with u outside 0 to 1 from wrapping round to the texture's other end.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Black at full alpha: the texture's alpha, multiplied in by modulate, sets how dark each cell
    // gets.
    glColor4f(0, 0, 0, RING_SHADOW_ALPHA);
    const vector3<double>& centre = pass.view->relative_position;
    for (const ring_shadow_cell& cell : cells) {
        // Each cell is its own strip, placed in the sky's drawing frame through planet_sky_vertex.
        glBegin(GL_TRIANGLE_STRIP);
        for (const ring_shadow_corner& c : cell.corners) {
            const vector3<double> v =
                planet_sky_vertex(centre, pass.view->radius, pass.body_to_world, c.point, radius);
            glTexCoord2f(float(c.u), 0);
            glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    }
    glDisable(GL_BLEND);
}

void draw_fixed(const planet_sky_mesh& mesh, const planet_pass& pass, const particle_ring* ring,
                double radius) {
    bind_surface(*pass.body);
    // Fixed lighting is off: the grid carries its own per-vertex light, which is passed with the
    // extinction to emit_sky_grid.
    glDisable(GL_LIGHTING);
    // The disc is opaque unless it is a point, which is added to the sky.
    if (pass.point)
        add_point_light();
    else
        glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    emit_sky_grid(mesh, mesh.vertices, &pass.extinction);
    // A point gets no ring shadow.
    if (ring && !pass.point) draw_ring_shadow(mesh, pass, *ring, radius);
}

// The daylight sky in front of a planet seen from the Earth.
void add_sky(const planet_sky_mesh& mesh, const planet_pass& pass) {
    // Here up comes from the landing site's longitude and latitude on the Earth, not from the
    // camera as in fill_colours.
    const location site = current_location();
    const vector3<double> up = planet_lonlat_to_direction(EARTH_INDEX, site.longitude, site.latitude);
    if (!above_plane(*pass.view, up)) return;
    glEnable(GL_BLEND);
    // The sky colour is added over the disc with texturing off, so the daylight sky brightens the
    // planet.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glColor3fv(pass.sky.data());
    emit_sky_grid(mesh, mesh.vertices, nullptr);
}

void draw_sphere_and_rings(const kvl_draw_struct& draw, int planet, double radius, int atmosphere,
                           float intensity) {
    // Only the sphere binds the body's maps: a planet seen as a billboard or point loads none.
    ensure_planet_textures(planet);
    planet_pass pass;
    pass.view = &planet_view_info[planet];
    pass.body = &planets[size_t(planet)];
    // The transposed rotation, used as the body-to-world matrix throughout.
    pass.body_to_world = get_rotation_matrix(pass.body->rotation, true).transposed();
    const vector3<double> to_sun = sun_position - pass.view->position;
    pass.to_light = to_sun.norm() > 0 ? to_sun.normalized() : vector3<double>{0, 0, 1};
    fill_colours(draw, atmosphere, intensity, pass);
    pass.point = seen_as_point(draw, *pass.view);
    const planet_sky_mesh mesh =
        build_planet_sky_mesh(pass.view->relative_position, pass.view->radius, pass.body_to_world,
                              pass.body->flattening, pass.to_light, radius);
    particle_ring* ring = ring_of(*pass.body);
    // The far half is drawn first, so the sphere, drawn without depth testing, covers it.
    if (ring) draw_ring_half(draw, pass, *ring, radius, false);
    const bool shaded = draw_shaded(pass, planet, draw.view_angle);
    if (!shaded) draw_fixed(mesh, pass, ring, radius);
    // Eclipse shadows are skipped for points; names have their own switch and are drawn either
    // way.
    if (!pass.point && any_switch_on({SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER}))
        draw_planet_shadows(draw, planet, radius);
    draw_places_seen_from_ground(draw, SWITCH_PLANET_NAME, pass.body->key, pass.body->topography,
                                 pass.view->relative_position * radius, pass.body_to_world.transposed(),
                                 pass.view->radius * radius);
    // The near half is drawn last, over the sphere, shadows and names.
    if (ring) draw_ring_half(draw, pass, *ring, radius, true);
    // Only the fixed path needs this, because the shaded path has already received the sky colour.
    if (!shaded && !pass.point && observer_on_earth(draw) && atmosphere != 0) add_sky(mesh, pass);
}

}  // namespace

vector3<double> planet_sky_vertex(const vector3<double>& centre, double radius,
                                  const matrix3<double>& body_to_world, const vector3<double>& body_point,
                                  double drawing_radius) {
    // The body point is placed in the sky frame at true size, then moved along its own direction
    // to length drawing_radius × (1 + 1e-4 × (d − 1)). With drawing radius 100 and d = 1.01 the
    // length is 100.0001, so directions are kept and farther points land very slightly farther
    // out. A zero point is returned as it is.
    const vector3<double> point = centre + body_to_world * body_point * radius;
    const double d = point.norm();
    return d > 0 ? point * (drawing_radius * (1 + 1e-4 * (d - 1)) / d) : point;
}

planet_sky_mesh build_planet_sky_mesh(const vector3<double>& centre, double radius,
                                      const matrix3<double>& body_to_world, double flattening,
                                      const vector3<double>& to_light, double drawing_radius) {
    planet_sky_mesh mesh;
    const size_t n = size_t(PLANET_MESH_ROWS * PLANET_MESH_COLUMNS);
    mesh.points.reserve(n);
    mesh.body_points.reserve(n);
    mesh.body_normals.reserve(n);
    // The polar scale for this mesh is 1 − flattening: 0.1 gives 0.9.
    const double polar = 1 - flattening;
    build_sky_grid(mesh, PLANET_MESH_ROWS, PLANET_MESH_COLUMNS, [&](int j, int m) {
        // Rows run from the north pole (theta 0, +z) to the south (theta π). Columns go once
        // round, from phi π to 3π, so the last column repeats the first and closes the seam, and
        // the π offset matches maps that start at longitude 180.
        const double theta = j * M_PI / (PLANET_MESH_ROWS - 1);
        const double phi = 2 * M_PI * m / (PLANET_MESH_COLUMNS - 1) + M_PI;
        const vector3<double> b{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                polar * std::cos(theta)};
        // World-frame points at true radius, plus the body-frame points and unit normals that the
        // ring-shadow cells read.
        mesh.points.push_back(centre + body_to_world * b * radius);
        mesh.body_points.push_back(b);
        // The ellipsoid's normal divides z by the polar scale: at theta 0 with polar 0.9, the
        // point (0, 0, 0.9) gets normal (0, 0, 1). A zero polar scale sets z to 0.
        vector3<double> normal{b.x, b.y, polar > 0 ? b.z / polar : 0};
        if (const double k = normal.norm(); k > 0) normal = normal / k;
        mesh.body_normals.push_back(normal);
        // Texture u follows the columns, and v runs from 1 at the north row to 0 at the south. The
        // light is the cosine between the world normal and the light direction, clamped at 0 on
        // the night side.
        return sky_grid_point{planet_sky_vertex(centre, radius, body_to_world, b, drawing_radius),
                              {float(m) / (PLANET_MESH_COLUMNS - 1), 1 - float(j) / (PLANET_MESH_ROWS - 1)},
                              float(std::max(0.0, dot(body_to_world * normal, to_light)))};
    });
    return mesh;
}

void draw_planet_planetarium(const kvl_draw_struct& draw, int planet, double radius, int atmosphere,
                             float intensity) {
    // Indices beyond the planetarium's planets or beyond the table are skipped.
    if (planet < 0 || planet >= PLANETARIUM_PLANETS || size_t(planet) >= planets.size()) return;
    // An icon is used only when the view record has one and the billboard switch is on.
    if (planet_view_info[planet].icon && is_switch_on(SWITCH_PLANET_DISP_BILLBOARD)) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        draw_planet_billboard(draw, planet);
        glDisable(GL_CULL_FACE);
    } else {
        draw_sphere_and_rings(draw, planet, radius, atmosphere, intensity);
    }
    // Leaves alpha blending and depth testing on, and culling and textures off, whichever path
    // ran.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
}

void draw_planet_billboard(const kvl_draw_struct& draw, int planet) {
    const planet_view_record& v = planet_view_info[planet];
    // No icon is drawn for the planet the viewer is on, or when the icon size is zero.
    if (is_observer_planet(draw, planet) || v.icon_size == 0) return;
    vector3<double> right{draw.camera_right.x, draw.camera_right.y, draw.camera_right.z};
    vector3<double> up{draw.camera_up.x, draw.camera_up.y, draw.camera_up.z};
    // With per-object axes the quad faces the planet's direction n: right = n × up, normalised,
    // then up = right × n, so the three axes are orthogonal.
    if (draw.per_object_axes && v.relative_position.norm() > 0) {
        const vector3<double> n = v.relative_position.normalized();
        right = cross(n, up).normalized();
        up = cross(right, n);
    }
    const unsigned sprites = star_sprite_texture();
    glBindTexture(GL_TEXTURE_2D, sprites);
    // Without the sprites the icon is a plain white square rather than nothing.
    if (sprites)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Depth writes are off while the icon is drawn, so it hides nothing drawn later, and are
    // switched back on after.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1, 1, 1);
    const double s = v.icon_size;
    // The sprite sheet is cut into eighths across: planet 2 takes the slice from 0.25 to 0.375.
    const float s0 = float(planet) / 8, s1 = float(planet + 1) / 8;
    const vector3<double> c = v.relative_position;
    // The corners lie at distance s along right, up, left and down, forming a square turned 45°
    // with half-diagonal s; each corner takes one corner of the slice.
    const vector3<double> corners[4] = {c + right * s, c + up * s, c - right * s, c - up * s};
    const float tex[4][2] = {{s1, 1}, {s0, 1}, {s0, 0}, {s1, 0}};
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2fv(tex[k]);
        glVertex3d(corners[k].x, corners[k].y, corners[k].z);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
