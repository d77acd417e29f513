/*
 * Draws stars as textured glow quads with additive blending, and diamond marks on binaries or
 * exoplanet hosts depending on the star-mark mode. The space view draws one star per draw-list
 * entry through draw_star: it takes the quad axes from the star's billboard axes or the camera's,
 * then draws a single quad in immediate mode. The planetarium view walks
 * planetarium_visible_stars, gathers every sprite above the brightness threshold into one vertex
 * array for a single glDrawArrays call, and then draws the marks on top. Both read the per-frame
 * star fields (apparent direction, size, brightness, sprite size) and each star's sprite u range.
 */
#include "deepsky/star_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

#include "core/kvl_object.h"
#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_sprites.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/billboards.h"

namespace {

// Values of the STAR_MARK mode: 1 marks binaries, 2 marks exoplanet hosts, and any other value
// marks nothing.
constexpr int MARK_BINARIES = 1;
constexpr int MARK_EXOPLANET_HOSTS = 2;
// Threshold in hundredths of brightness: int(0.08 * 100) = 8 > 7 draws the star, while int(0.079 *
// 100) = 7 does not.
constexpr int PLANETARIUM_THRESHOLD = 7;

void vertex(const vector3<double>& p) {
    glVertex3d(p.x, p.y, p.z);
}

// The quad's corner axes: the star's own billboard axes, or the view's.
void quad_axes(const kvl_draw_struct& draw, const kvl_star& star, float e, vector3<float>& a,
               vector3<float>& b) {
    // The corners are later placed at p ± a and p ± b, so a and b are half-diagonals of the quad,
    // scaled by e.
    a = (draw.per_object_axes ? star.billboard_u : draw.camera_right) * e;
    b = (draw.per_object_axes ? star.billboard_v : draw.camera_up) * e;
}

void sprite_quad(const kvl_star& star, const vector3<double>& p, const vector3<float>& a,
                 const vector3<float>& b) {
    // The corners go +a, +b, -a, -b around the centre; u runs between the star's sprite_u0 and
    // sprite_u1, and v runs from 1 on the + side to 0 on the - side.
    glBegin(GL_QUADS);
    glTexCoord2f(star.sprite_u1, 1);
    vertex(p + widened(a));
    glTexCoord2f(star.sprite_u0, 1);
    vertex(p + widened(b));
    glTexCoord2f(star.sprite_u0, 0);
    vertex(p - widened(a));
    glTexCoord2f(star.sprite_u1, 0);
    vertex(p - widened(b));
    glEnd();
}

// Sprite quads gathered for one draw call, with the corners the single-quad path gives.
struct sprite_arrays {
    // Three floats per corner in positions and two in tex_coords, four corners per star, in the
    // same order and with the same texture coordinates as sprite_quad, so both paths give the same
    // picture.
    std::vector<float> positions, tex_coords;

    void clear() {
        positions.clear();
        tex_coords.clear();
    }
    void corner(const vector3<double>& p, float u, float v) {
        positions.insert(positions.end(), {float(p.x), float(p.y), float(p.z)});
        tex_coords.insert(tex_coords.end(), {u, v});
    }
    void add(const kvl_star& star, const vector3<double>& p, const vector3<float>& a,
             const vector3<float>& b) {
        corner(p + widened(a), star.sprite_u1, 1);
        corner(p + widened(b), star.sprite_u0, 1);
        corner(p - widened(a), star.sprite_u0, 0);
        corner(p - widened(b), star.sprite_u1, 0);
    }
    void draw() const {
        if (positions.empty()) return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, tex_coords.data());
        // Vertex count is floats / 3: for example 10 stars give 120 floats, 40 vertices and ten
        // quads. Both client states are switched off afterwards so later immediate-mode drawing
        // does not read these arrays.
        glDrawArrays(GL_QUADS, 0, GLsizei(positions.size() / 3));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

// If get_color_index or color_at throws for an unknown key, the mark is drawn in a static opaque
// red instead of the draw being aborted.
const RGBAf& named_color(const char* key) {
    static const RGBAf red{1, 0, 0, 1};
    try {
        return color_at(get_color_index(key));
    } catch (const std::exception&) {
        return red;
    }
}

// The space view's mark colour key of a star, none when the mode does not mark it.
const char* space_mark_key(const kvl_star& star) {
    const int mode = get_mode(STAR_MARK);
    // A host without a catalogue number (hip -1) gets the second exoplanet colour key.
    if (mode == MARK_BINARIES && star.binary) return "StarMarkBinary";
    if (mode == MARK_EXOPLANET_HOSTS && star.exoplanet_host)
        return star.hip == -1 ? "StarMarkExoplanet2" : "StarMarkExoplanet1";
    return nullptr;
}

float mark_line_width(const kvl_draw_struct& draw, float width) {
    // Scales by size_factors[1] over the pixel size in thousandths: width 2, factor 1 and
    // pixel_size 0.002 give 2 * 1 / 2 = 1. A pixel size of 0 or less leaves the width unchanged
    // and avoids a division by zero.
    return draw.pixel_size > 0 ? width * draw.size_factors[1] / (draw.pixel_size / 0.001f) : width;
}

// Additive blending, so overlapping glows add up; depth writes stay off so no sprite hides
// another. White colour keeps the texture colour unchanged. Depth writes are not turned back on
// here.
void set_state() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, color_sprite_texture);
    glColor4f(1, 1, 1, 1);
}

// Inside the dome's sphere about the eye shift the sky is hidden.
bool hidden_by_dome(const kvl_draw_struct& draw, const vector3<double>& direction) {
    // r2 = ratio² - 1. A ratio of 1 or less hides nothing; a ratio of 2 gives r2 = 3 and hides
    // directions whose shifted point lies within √3 of the origin (compared squared).
    const double r2 = double(draw.sky_eye_ratio) * draw.sky_eye_ratio - 1;
    return r2 > 0 && (direction + draw.sky_eye_shift).norm2() < r2;
}

void planetarium_mark(const kvl_draw_struct& draw, const kvl_star& star) {
    const int mode = get_mode(STAR_MARK);
    // Binaries get a fixed colour at the star's apparent size. Hosts take their colour from the
    // colour table, and their size is raised to at least 1 so a faint host still gets a diamond of
    // usable size.
    if (mode == MARK_BINARIES && star.binary) {
        glColor4f(1, 0.6f, 0.6f, 1);
        glLineWidth(mark_line_width(draw, 1.5f));
        draw_star_mark_symbol(draw.render_camera, star.apparent_direction, star.apparent_size);
    } else if (mode == MARK_EXOPLANET_HOSTS && star.exoplanet_host) {
        const RGBAf& c = named_color("StarMarkExoplanet1");
        glColor4f(c.r, c.g, c.b, c.a);
        glLineWidth(mark_line_width(draw, 1.5f));
        draw_star_mark_symbol(draw.render_camera, star.apparent_direction,
                              std::max(1.0f, star.apparent_size));
    }
}

}  // namespace

void draw_star(const kvl_draw_struct& draw, int, const kvl_object& entry, bool setup_state) {
    // An out-of-range entry index draws nothing rather than reading past the star vector.
    if (entry.index < 0 || entry.index >= star_count()) return;
    const kvl_star& star = stars[size_t(entry.index)];
    // A caller drawing many entries in a row can pass false and set the GL state only once.
    if (setup_state) set_state();
    vector3<float> a, b;
    quad_axes(draw, star, float(2 * entry.size * entry.pull_in), a, b);
    sprite_quad(star, entry.offset, a, b);
    const char* key = space_mark_key(star);
    if (!key) return;
    const RGBAf& c = named_color(key);
    // The mark's alpha follows the entry's fade, so the diamond fades with the sprite.
    glColor4f(c.r, c.g, c.b, c.a * entry.fade);
    glLineWidth(mark_line_width(draw, 2));
    // The diamond reaches twice as far as the quad's corners.
    draw_star_mark(entry.offset, a, b, 2);
    // Resets the colour to white so the next sprite is not tinted by the mark colour.
    glColor4f(1, 1, 1, 1);
}

void draw_star_mark(const vector3<double>& centre, const vector3<float>& a, const vector3<float>& b,
                    float factor) {
    // The strip repeats its first corner to close the diamond. Texturing is off for the lines and
    // is turned back on because sprite drawing relies on it.
    const vector3<double> fa = widened(a) * double(factor), fb = widened(b) * double(factor);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINE_STRIP);
    vertex(centre + fa);
    vertex(centre + fb);
    vertex(centre - fa);
    vertex(centre - fb);
    vertex(centre + fa);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void draw_star_sprite(const kvl_draw_struct& draw, const vector3<double>& position, float size, int index) {
    if (index < 0 || index >= star_count()) return;
    const kvl_star& star = stars[size_t(index)];
    vector3<float> a, b;
    quad_axes(draw, star, size, a, b);
    sprite_quad(star, position, a, b);
}

void draw_star_mark_symbol(const camera_pose& camera, const vector3<double>& position, float size) {
    const auto& c = global_settings.configuration;
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslated(position.x, position.y, position.z);
    const float k = toward_eye_pos(camera);
    // s = 1.5 · size · (k / screen_z · 0.3) · screen_w / 180 + 2 · screen_w / 180; the second term
    // keeps a size of 0 visible as a small diamond.
    const float s = 1.5f * size * (k / c.screen_z * 0.5f * 0.6f) * c.screen_w / 180 + 2 * c.screen_w / 180;
    glScalef(s, s, 1);
    // A unit diamond in the local xy plane, scaled by s and drawn at the translated position.
    glBegin(GL_LINE_STRIP);
    glVertex3f(1, 0, 0);
    glVertex3f(0, 1, 0);
    glVertex3f(-1, 0, 0);
    glVertex3f(0, -1, 0);
    glVertex3f(1, 0, 0);
    glEnd();
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}

int draw_stars_planetarium(const kvl_draw_struct& draw, int threshold) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The sprites go in one draw call; blended by adding, their order does not change the picture.
    static sprite_arrays sprites;
    sprites.clear();
    std::vector<int> marked;
    // The mode is read once per call rather than once per star.
    const bool marking = get_mode(STAR_MARK) == MARK_BINARIES || get_mode(STAR_MARK) == MARK_EXOPLANET_HOSTS;
    int count = 0;
    for (int i : planetarium_visible_stars) {
        if (i < 0 || i >= star_count()) continue;
        const kvl_star& star = stars[size_t(i)];
        // A star hidden by the dome gets neither a sprite nor a mark.
        if (hidden_by_dome(draw, star.apparent_direction)) continue;
        // Brightness is clamped to 0..1 and then compared in hundredths against the threshold.
        const float c = std::min(1.0f, star.apparent_brightness);
        if (int(std::max(c, 0.0f) * 100) > threshold) {
            vector3<float> a, b;
            quad_axes(draw, star, star.sprite_size, a, b);
            sprites.add(star, star.apparent_direction, a, b);
            ++count;
        }
        // Marks are gathered even for stars below the threshold, so a faint binary or host still
        // gets its diamond.
        if (marking) marked.push_back(i);
    }
    glColor4f(1, 1, 1, 1);
    sprites.draw();
    // The marks are drawn after all sprites, so they lie on top and can change colour and line
    // width without affecting the sprite batch.
    for (int i : marked) planetarium_mark(draw, stars[size_t(i)]);
    // Counts sprites only, not marks.
    return count;
}

void draw_stars_planetarium(const kvl_draw_struct& draw) {
    draw_stars_planetarium(draw, PLANETARIUM_THRESHOLD);
}
