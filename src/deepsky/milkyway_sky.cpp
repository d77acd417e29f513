/*
 * Chooses, loads and draws the Milky Way background for MILKYWAY values 1 to 4 as listed in
 * milkyway_info. ensure_milkyway_texture reloads the mode's texture whenever
 * milkyway_texture_loaded has been cleared: an image file for kind 0, or six seven-level face
 * textures computed from the intensity maps for kind 2. draw_layer then refills the faces in place
 * if milkyway_faces_dirty is set. It draws either a textured background sphere or six precomputed
 * face grids, additively blended and turned into galactic orientation. faces_busy keeps a face
 * build from starting while another runs.
 */
#include "deepsky/milkyway_sky.h"

#include <GL/glew.h>

#include <array>
#include <mutex>
#include <vector>

#include "core/cube_face_table.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/texture_cache.h"
#include "scene/background_sphere.h"
#include "scene/navigation.h"
#include "script/switches.h"
#include "script/view_params.h"

// Indexed by mode - 1; the two visible entries have no image file because their faces are
// computed.
const milkyway_entry milkyway_info[4] = {
    {"MILKYWAY_VISIBLE", 2, ""},
    {"MILKYWAY_VISIBLE2", 2, ""},
    {"MILKYWAY_IR", 0, "milkyway_IR.jpg"},
    {"MILKYWAY_CMB", 0, "cmb.jpg"},
};

// Set by the loading on the main thread, cleared by the mode's command on any thread; atomic.
std::atomic<bool> milkyway_texture_loaded{false};

namespace {

// Cells per face side: 49 rows, each drawn as one strip of 100 vertices.
constexpr int FACE_GRID = 49;
constexpr int SKY_STEP_DEG = 2;

unsigned milkyway_texture = 0;
unsigned face_textures[6] = {};
unsigned cmb_texture_name = 0;
// Set for the length of build_milkyway_cube_textures, so the loading and draw paths skip a second
// build.
bool faces_busy = false;

// Null for any value outside 1..4; draw_layer then draws nothing.
const milkyway_entry* current_entry() {
    const int mode = get_mode(MILKYWAY);
    return mode >= 1 && mode <= 4 ? &milkyway_info[mode - 1] : nullptr;
}

// Allocates all seven levels without data, for glTexSubImage2D to fill, after deleting any earlier
// texture of the face. Example: size 2048 gives levels 2048 down to 32; MAX_LEVEL 6 makes these a
// complete mipmap chain even though they stop above 1 x 1.
void create_face_texture(int face, int size) {
    if (face_textures[face]) glDeleteTextures(1, &face_textures[face]);
    glGenTextures(1, &face_textures[face]);
    glBindTexture(GL_TEXTURE_2D, face_textures[face]);
    // Rows are 3n bytes with no padding, e.g. 3 bytes at a 1 x 1 level, which a 4-byte alignment
    // would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j)
        glTexImage2D(GL_TEXTURE_2D, j, GL_RGB, size >> j, size >> j, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, INTENSITY_MAP_LEVELS - 1);
}

// Without `create` the existing textures are reused and must already have this size. Each level is
// computed into scratch and uploaded before the next level overwrites it.
void upload_milkyway_face_texture(int face, int size, bool create, const milkyway_face_params& p,
                                  std::vector<uint8_t>& scratch) {
    if (create) {
        create_face_texture(face, size);
    } else {
        glBindTexture(GL_TEXTURE_2D, face_textures[face]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j) {
        const int n = size >> j;
        compute_milkyway_face_level(gaia_map, halpha_map, face, j, n, p, scratch);
        glTexSubImage2D(GL_TEXTURE_2D, j, 0, 0, n, n, GL_RGB, GL_UNSIGNED_BYTE, scratch.data());
    }
}

// Kind 0 loads the image through the texture cache from the textures directory; kind 2 builds the
// faces unless a build is running. Any other kind loads nothing.
void load_milkyway_texture(const milkyway_entry& entry) {
    if (entry.kind == 0) {
        global_texture_cache.directory = directories[DIR_TEXTURES];
        milkyway_texture =
            load_texture_file(entry.image_file, global_settings.performance.texture_reduction, false);
    } else if (entry.kind == 2 && !faces_busy) {
        build_milkyway_cube_textures(milkyway_face_size(), true);
    }
}

// A face's grid as triangle strips, one per row of cells: it never changes, so it is made once and
// drawn from arrays.
struct face_grid_mesh {
    std::vector<float> positions, tex_coords;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
};

// For each column k, vertices alternate between rows j and j + 1, so each strip covers one row of
// cells; firsts and counts record where each strip starts and its 100 vertices.
face_grid_mesh make_face_grid(int face) {
    face_grid_mesh mesh;
    for (int j = 0; j < FACE_GRID; ++j) {
        mesh.firsts.push_back(GLint(mesh.positions.size() / 3));
        for (int k = 0; k <= FACE_GRID; ++k) {
            for (int row : {j, j + 1}) {
                const double s = double(k) / FACE_GRID, t = double(row) / FACE_GRID;
                const vector3<double> p = milkyway_face_direction(face, s, t);
                mesh.tex_coords.insert(mesh.tex_coords.end(), {float(s), float(t)});
                mesh.positions.insert(mesh.positions.end(), {float(p.x), float(p.y), float(p.z)});
            }
        }
        mesh.counts.push_back(GLsizei(mesh.positions.size() / 3) - mesh.firsts.back());
    }
    return mesh;
}

void draw_face_grid(int face) {
    // Built on the first draw and kept; the meshes depend only on the face table.
    static const std::array<face_grid_mesh, 6> meshes = [] {
        std::array<face_grid_mesh, 6> m;
        for (int f = 0; f < 6; ++f) m[size_t(f)] = make_face_grid(f);
        return m;
    }();
    const face_grid_mesh& mesh = meshes[size_t(face)];
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.tex_coords.data());
    glMultiDrawArrays(GL_TRIANGLE_STRIP, mesh.firsts.data(), mesh.counts.data(), GLsizei(mesh.counts.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// In the space view (main_mode 1), fades with the eye's distance from the Sun and scales the
// geometry by a factor from the far plane, screen width and display scale; in other views alpha
// and scale stay 1.
void draw_milkyway_sky(const kvl_draw_struct& view, const milkyway_entry& entry) {
    float a = 1;
    double s = 1;
    if (view.main_mode == 1) {
        a = milkyway_sky_alpha(view.origin_distance);
        if (a <= 0) return;
        const auto& c = global_settings.configuration;
        const double scale = display_scale();
        if (scale > 0) s = (double(c.far_z) * 0.5) / ((double(c.screen_w) / 180) * 2000 / scale);
    }
    // Mode 4 is drawn at a quarter of the alpha.
    glColor4f(1, 1, 1, get_mode(MILKYWAY) == 4 ? a * 0.25f : a);
    mult_galactic_matrix();
    glScaled(s, s, s);
    glEnable(GL_CULL_FACE);
    // Culling with clockwise fronts; the front face is set back to counter-clockwise below so that
    // later drawing is not affected.
    glFrontFace(GL_CW);
    if (entry.kind == 0) {
        // Only the image sphere is turned half a turn about z; the computed faces are not.
        glRotated(180, 0, 0, 1);
        glBindTexture(GL_TEXTURE_2D, milkyway_texture);
        draw_background_sphere(SKY_STEP_DEG);
    } else {
        for (int f = 0; f < 6; ++f) {
            glBindTexture(GL_TEXTURE_2D, face_textures[f]);
            draw_face_grid(f);
        }
    }
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
}

}  // namespace

// Mode 1 uses brightness1 and factor 0; every other mode uses brightness2 and factor 1. Only modes
// 1 and 2 get an H-alpha weight; other modes get 0.
milkyway_face_params milkyway_params_for_mode(int mode) {
    // The brightness commands write these under the scene lock on their own threads.
    const std::lock_guard lock(scene_lock());
    const auto& s = global_settings.milky_way;
    milkyway_face_params p;
    const int i = mode == 1 ? 0 : 1;
    p.brightness = (i == 0 ? s.brightness1 : s.brightness2) * milkyway_brightness[i];
    p.halpha_weight =
        mode == 1 || mode == 2 ? s.halpha_brightness[mode - 1] * halpha_brightness_factor[mode - 1] : 0.0f;
    p.colour_factor[0] = s.color_factor_r;
    p.colour_factor[1] = s.color_factor_g;
    p.colour_factor[2] = s.color_factor_b;
    p.grey_scale = is_switch_on(SWITCH_MILKYWAY_GRAYSCALE);
    return p;
}

vector3<double> milkyway_face_direction(int face, double s, double t) {
    // The cube's axes laid onto the galactic ones.
    const auto galactic = [](const vector3<float>& v) { return vector3<double>{-v.z, -v.x, v.y}; };
    const vector3<double> c = galactic(cube_face_table[face].direction);
    const vector3<double> w = galactic(cube_face_table[face].up);
    // s and t in 0..1 become -1..1 along cross(c, w) and w; e.g. s = t = 0.5 gives the face centre
    // c.
    return (c + w * (2 * t - 1) + cross(c, w) * (2 * s - 1)).normalized();
}

float milkyway_sky_alpha(double sun_distance) {
    // A NaN distance fails this test and gives 1. Beyond it, 2500 gives 0.5 and 3000 or more gives
    // 0.
    if (!(sun_distance > 2000)) return 1;
    const double a = 1 - (sun_distance - 2000) / 1000;
    return a > 0 ? float(a) : 0.0f;
}

void build_milkyway_cube_textures(int face_size, bool create) {
    if (faces_busy) return;
    faces_busy = true;
    // Cleared before the parameters are read, so a brightness change made during the build sets it
    // again and the next draw rebuilds.
    milkyway_faces_dirty = false;
    const milkyway_face_params p = milkyway_params_for_mode(get_mode(MILKYWAY));
    std::vector<uint8_t> scratch;
    // Sized for level 0; the smaller levels resize within it.
    scratch.reserve(size_t(face_size) * face_size * 3);
    glEnable(GL_TEXTURE_2D);
    for (int f = 0; f < 6; ++f) upload_milkyway_face_texture(f, face_size, create, p, scratch);
    faces_busy = false;
}

void free_milkyway_textures() {
    // Image textures go back through the cache; face textures are deleted directly.
    if (milkyway_texture) texture_cache_remove(global_texture_cache, milkyway_texture);
    milkyway_texture = 0;
    for (unsigned& t : face_textures) {
        if (t) glDeleteTextures(1, &t);
        t = 0;
    }
}

unsigned milkyway_face_texture(int face) {
    return face >= 0 && face < 6 ? face_textures[face] : 0;
}

void ensure_milkyway_texture() {
    // Does nothing until mark_milkyway_textures_stale clears the flag; a reload then frees every
    // texture and clears the dirty flag before loading the current mode's texture.
    if (milkyway_texture_loaded) return;
    glBindTexture(GL_TEXTURE_2D, 0);
    free_milkyway_textures();
    milkyway_faces_dirty = false;
    if (const milkyway_entry* entry = current_entry()) load_milkyway_texture(*entry);
    milkyway_texture_loaded = true;
}

// A change of the mode: the next draw loads the mode's texture afresh. A brightness change only sets
// milkyway_faces_dirty, and the next draw refills the faces it has.
void mark_milkyway_textures_stale() {
    milkyway_texture_loaded = false;
    milkyway_faces_dirty = true;
}

namespace {

// Masked: depth test LEQUAL with fragments at depth 1 and no depth writes, with depth and viewport
// state restored afterwards. Unmasked: no depth test. Both leave depth testing on, texturing off
// and normal alpha blending.
void draw_layer(const kvl_draw_struct& view, bool masked) {
    ensure_milkyway_texture();
    const milkyway_entry* entry = current_entry();
    if (!entry) return;
    // A dirty flag refills the existing textures at the current size without recreating them.
    if (entry->kind == 2 && milkyway_faces_dirty && !faces_busy)
        build_milkyway_cube_textures(milkyway_face_size(), false);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (masked) {
        glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDepthRange(1, 1);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glPushMatrix();
    draw_milkyway_sky(view, *entry);
    glPopMatrix();
    if (masked) glPopAttrib();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void draw_milkyway_layer(const kvl_draw_struct& view) {
    draw_layer(view, false);
}

void draw_milkyway_layer_masked(const kvl_draw_struct& view) {
    draw_layer(view, true);
}

unsigned cmb_texture() {
    // Only the space view draws it: read when it first asks, once, not at start.
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a missing file is not tried again and later calls return 0.
        tried = true;
        cmb_texture_name =
            load_texture_file_keeping_binding(global_texture_cache, directories[DIR_TEXTURES], "CMB.jpg",
                                              global_settings.performance.texture_reduction, false);
        filter_anisotropically(cmb_texture_name);
    }
    return cmb_texture_name;
}
