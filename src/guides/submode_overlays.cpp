/*
 * Draws the sub-mode overlays: a title or pop-up picture with its caption, the size charts, a
 * control readout of the time step and a square pointer marker. overlay_media holds the current
 * picture, which is loaded lazily: set_path marks it unloaded only when the path changes, and the
 * next draw, with the GL context current, reads the file into a mipmapped texture once. The chart
 * and the title picture both use set_overlay_modelview, which sets a frame turned by the chart
 * view's azimuth and altitude in front of the eye.
 */
#include "guides/submode_overlays.h"

#include <GL/glew.h>

#include <cstdio>
#include <iterator>

#include "formats/file_open.h"
#include "formats/modes.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gfx/image_files.h"
#include "gfx/mipmaps.h"
#include "gfx/ui_strings.h"
#include "guides/hud_frame.h"
#include "guides/hud_readouts.h"
#include "script/view_params.h"
#include "solar/size_charts.h"

overlay_media_state overlay_media;

namespace {

// Indexed by the TIME_STEP mode value, 0 to 12; time_step_key answers an empty key outside that
// range.
const char* const time_step_keys[] = {
    "TIMESTEP_1SEC",   "TIMESTEP_10SEC",          "TIMESTEP_1MIN",    "TIMESTEP_10MIN", "TIMESTEP_1HOUR",
    "TIMESTEP_4HOURS", "TIMESTEP_1_SIDEREAL_DAY", "TIMESTEP_1DAY",    "TIMESTEP_1WEEK", "TIMESTEP_1MONTH",
    "TIMESTEP_1YEAR",  "TIMESTEP_10YEARS",        "TIMESTEP_100YEARS"};

float screen_unit() {
    // One unit per 180th of the screen width, for example 20 for a width of 3600.
    return global_settings.configuration.screen_w / 180;
}

void uniform_scale(float s) {
    glScalef(s, s, s);
}

void window_client_size(float& w, float& h) {
    w = float(window_size.width);
    h = float(window_size.height);
}

void draw_textured_image(overlay_image& im, float a, float b) {
    glEnable(GL_TEXTURE_2D);
    im.draw(a, b);
    glDisable(GL_TEXTURE_2D);
}

void draw_media_title(const kvl_draw_struct& draw, float e) {
    set_overlay_modelview(draw);
    uniform_scale(e);
    glTranslatef(0, 90, 0.1f);
    uniform_scale(17);
    glColor3f(0.7f, 0.7f, 0.7f);
    draw_centered_line(overlay_media.title);
}

}  // namespace

void overlay_image::set_path(const std::string& new_path, const std::string& new_named_at) {
    named_at = new_named_at;
    // named_at is taken even when the path is kept, and a loaded picture with the same path keeps
    // its texture.
    if (loaded && new_path == path) return;
    path = new_path;
    loaded = false;
}

void overlay_image::load_texture() {
    if (path.empty() || loaded) return;
    if (texture) glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    // Zeroed first, so a picture that fails to read leaves draw() with nothing to draw.
    width = height = 0;
    image im;
    bool read = false;
    try {
        open_failure failure;
        read = load_image(im, path, failure);
        if (!read && !failure.why.empty() && !named_at.empty())
            report_unopened(named_at, path, failure.why, "the picture is not shown");
    } catch (const img_err& e) {
        // A damaged picture is shown as none, once said.
        std::fprintf(stderr, "The picture %s cannot be read: %s\n", printable_text(path, 400).c_str(),
                     e.message);
    }
    if (read && im.data) {
        create_mipmap_texture(texture, im);
        width = im.width;
        height = im.height;
    }
    // Set even after a failure, so a bad file is tried only once, until set_path is given another
    // path.
    loaded = true;
}

image_fit fit_image(int width, int height, float a, float b) {
    if (width <= 0 || height <= 0 || !(a > 0) || !(b > 0)) return {0, 0};
    const float r = float(height) / float(width);
    // With r = height / width, an image taller than the a-by-b box fills the height: 100 by 200 (r
    // = 2) in 1600 by 900 gives {0.5, 1}, while 200 by 100 (r = 0.5) gives {1.78, 0.89}.
    if (r > b / a) return {1 / r, 1};
    return {a / b, r * a / b};
}

void overlay_image::draw(float a, float b) {
    if (path.empty()) return;
    if (!loaded) load_texture();
    if (width <= 0 || height <= 0) return;
    const image_fit fit = fit_image(width, height, a, b);
    glPushMatrix();
    glBindTexture(GL_TEXTURE_2D, texture);
    glScalef(fit.x, fit.y, 1);
    // A quad from -1 to 1, scaled by the fit, with texture coordinate (0, 0) at its lower left.
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-1, 1, 0);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(1, -1, 0);
    glEnd();
    glPopMatrix();
}

void set_overlay_media(const media_file_info& item) {
    overlay_media.type = item.type;
    overlay_media.title = item.title;
    overlay_media.image.set_path(item.file_path);
}

const char* time_step_key(int step) {
    return step >= 0 && step < int(std::size(time_step_keys)) ? time_step_keys[step] : "";
}

std::string control_readout_text(int item, int time_step) {
    return item == 1 ? ui_text(time_step_key(time_step)) : std::string();
}

void draw_control_readout(const kvl_draw_struct& draw) {
    const int item = control_readout_kind;
    // Kind 0 draws nothing, and only kind 1 has any text.
    if (item == 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glPushMatrix();
    load_hud_units(draw);
    glTranslatef(0, 0, -20);
    glColor4f(0.9f, 0.8f, 0.6f, 0.6f);
    uniform_scale(10);
    glTranslatef(0, -6.5f, 0);
    draw_centered_line(control_readout_text(item, get_mode(TIME_STEP)));
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void place_square_marker(const render_camera& camera) {
    // The camera's view matrix replaces the current matrix. The marker is then turned by the
    // pointer's x and y angles in degrees and moved p.z along the view direction.
    glLoadMatrixd(make_view_matrix(camera.orientation, camera.position).data());
    const vector3<float> p = pointer_position;
    glRotatef(-p.x, 0, 1, 0);
    glRotatef(p.y, 1, 0, 0);
    glTranslatef(0, 0, -p.z);
}

void draw_square_marker(const kvl_draw_struct& draw) {
    glPushMatrix();
    place_square_marker(draw.render_camera);
    uniform_scale(5);
    glColor3f(1, 1, 1);
    glLineWidth(1);
    glBegin(GL_LINE_LOOP);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    glPopMatrix();
}

void set_overlay_modelview(const kvl_draw_struct& draw) {
    set_camera_fixed_modelview(draw);
    const float screen_z = global_settings.configuration.screen_z;
    glTranslatef(0, 0, screen_z);  // back to the eye: the overlay frame keeps its own distance
    // The turns act about the eye, so the frame set 1.2 screen depths out follows the chart view's
    // direction.
    glRotatef(-chart_view.azimuth, 0, 1, 0);
    glRotatef(-chart_view.altitude, 1, 0, 0);
    glTranslatef(0, 0, -1.2f * screen_z);
}

void draw_title_image(const kvl_draw_struct& draw) {
    const float e = screen_unit() * chart_view.scale, h = global_settings.configuration.screen_w / 2;
    float w = 0, hh = 0;
    window_client_size(w, hh);
    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    if (overlay_media.type == MEDIA_POPUP_IMAGE) {
        set_camera_fixed_modelview(draw);
        // Translating by h, scaling and translating back scales about the point (0, h) instead of
        // the origin.
        glTranslatef(0, h, 0);
        uniform_scale(e);
        glTranslatef(0, -h, 0);
        uniform_scale(0.85f * h);
        draw_textured_image(overlay_media.image, w, hh);
    } else {
        set_overlay_modelview(draw);
        glPushMatrix();
        uniform_scale(e);
        glTranslatef(0, -13, 0);
        uniform_scale(h);
        // The title picture's box is narrowed by title_width_ratio, while the pop-up gets the
        // whole window.
        draw_textured_image(overlay_media.image, w * global_settings.configuration.title_width_ratio, hh);
        glPopMatrix();
    }
    glEnable(GL_DEPTH_TEST);
    // Only a MEDIA_IMAGE gets the caption, which is drawn after depth testing is back on.
    if (overlay_media.type == MEDIA_IMAGE) draw_media_title(draw, e);
    glPopMatrix();
}

void draw_size_chart(const kvl_draw_struct& draw) {
    const int kind = chart_view.kind;
    if (kind < 0 || kind > 2) return;
    glPushMatrix();
    set_overlay_modelview(draw);
    uniform_scale(screen_unit() * chart_view.scale);
    draw_3d_chart(draw, kind);
    glPopMatrix();
}
