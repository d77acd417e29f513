/*
 * Renders views into off-screen targets and reads them back. capture_target makes a
 * colour-and-depth frame buffer and keeps it pushed on the frame-buffer stack for its lifetime.
 * render_window_into clamps the size, draws a window's scenes (and optionally its screen overlays)
 * and reads the pixels. The cube capture turns the camera to the chosen frame and reuses one
 * target for six faces. Each face has its own view request sharing one draw list, is drawn under
 * the scene lock, then read and saved. Entry points used from other threads go through
 * run_on_main_thread and with_main_context.
 */
#include "display/capture.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <mutex>

#include "core/cube_face_table.h"
#include "deepsky/draw_list_planetarium.h"
#include "display/capture_orientation.h"
#include "display/draw_list_space.h"
#include "display/framebuffer_stack.h"
#include "display/scene_rendering.h"
#include "display/window_frame.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gfx/image_files.h"
#include "gfx/read_frame_buffer.h"
#include "platform/gl_context.h"
#include "platform/task_queue.h"
#include "scene/camera_math.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "scene/z_list.h"

namespace {

// A colour and depth target of w x h bound for drawing and reading while it lives.
class capture_target {
  public:
    capture_target(int w, int h) {
        // Making the target binds the window's frame buffer: what was bound is bound again after it.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        ok_ = fb_.create(COLOR_RENDERBUFFER, w, h, true, false);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        // On failure nothing is pushed, which is why the destructor pops only when ok_ is set.
        if (!ok_) {
            std::fprintf(stderr, "capture: no complete %d x %d frame buffer; nothing written\n", w, h);
            return;
        }
        // While pushed this buffer receives all drawing; the destructor's pop brings back whatever
        // was the target before.
        push_framebuffer(&fb_);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    ~capture_target() {
        if (ok_) pop_framebuffer();
    }
    capture_target(const capture_target&) = delete;
    capture_target& operator=(const capture_target&) = delete;
    bool ok() const { return ok_; }

  private:
    gl_frame_buffer fb_;
    bool ok_ = false;
};

void read_target(image& im, int w, int h) {
    // Channel counts outside 1..4 are reset to 3, so the read-back is RGB.
    if (im.channels < 1 || im.channels > 4) im.channels = 3;
    // Pack alignment 1 reads rows tightly. For example, a 101-pixel RGB row is 303 bytes with no
    // padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    read_frame_buffer(im, 0, 0, w, h);
}

bool render_window_into(int draw_window, const frame_parameters& frame, image& im, int w, int h,
                        bool overlays) {
    w = clamp_capture_side(w);
    h = clamp_capture_side(h);
    // The target lives until the function returns, so the read-back below still happens with it
    // bound.
    const capture_target target(w, h);
    if (!target.ok()) return false;
    glViewport(0, 0, w, h);
    draw_window_scenes_sized(draw_window, w, h, &frame);
    if (overlays) {
        glDisable(GL_TEXTURE_2D);
        // The viewport is set again because the scene drawing may have changed it.
        glViewport(0, 0, w, h);
        draw_window_screen_overlays(draw_window, w, h);
    }
    read_target(im, w, h);
    return true;
}

// The shared draw list of the capture faces.
z_list face_z_list;
// All six faces share this list and these label modes through their view requests, so the faces
// are built and drawn one after another.
std::vector<int> face_label_modes;

view_request cube_face_request(int face, int size) {
    const auto& c = global_settings.configuration;
    const cube_capture_factors& f = global_settings.capture_cube_map.factors;
    view_request request;
    const quaternion<float> q = capture_face_orientation(face);
    request.camera.orientation = {double(q.w), double(q.x), double(q.y), double(q.z)};
    // Half width equal to the near distance gives a 90-degree square view. The far frustum starts
    // at mid_z - overlap_z with the same ratio, so its depth range overlaps the near one.
    const float n = c.near_z, k = c.mid_z - c.overlap_z;
    request.camera.near_frustum = frustum(-n, n, -n, n, n, c.mid_z);
    request.camera.far_frustum = frustum(-k, k, -k, k, k, c.far_z);
    request.z_list = &face_z_list;
    request.label_modes = &face_label_modes;
    request.right = request.bottom = size;
    request.size_factors[0] = f.amplification;
    request.size_factors[1] = f.line_width;
    request.size_factors[2] = f.label_size;
    return request;
}

}  // namespace

void with_main_context(const std::function<void()>& work) {
    // If a context is already current, the work runs in it and that context is left current
    // afterwards.
    if (gl_context_is_current()) {
        work();
        return;
    }
    if (!main_gl_context || !make_gl_current(main_window, main_gl_context)) {
        std::fprintf(stderr, "capture: no GL context; nothing captured\n");
        return;
    }
    work();
    // Only the context made current here is released.
    release_gl_current();
}

int clamp_capture_side(int side) {
    // A stored width of 0 is treated as no limit. For example, with a limit of 8192 a side of
    // 10000 becomes 8192, and a side of 0 becomes 1.
    const int limit = max_framebuffer_size.width > 0 ? max_framebuffer_size.width : INT_MAX;
    return std::clamp(side, 1, std::max(1, limit));
}

bool capture_scene_offscreen(const frame_parameters& frame, image& im, int w, int h) {
    return render_window_into(current_display_mode(), frame, im, w, h, true);
}

bool capture_draw_window(int draw_window, const frame_parameters& frame, image& im, int w, int h) {
    return render_window_into(draw_window, frame, im, w, h, false);
}

void capture_dome_master(image& im) {
    const int s = global_settings.dome_master.capture_size;
    // Renders from the current scene state; whether the target could be made is not passed on.
    render_window_into(MODE_DISPLAY_DOME_MASTER, *update_scene_state(), im, s, s, true);
}

void capture_equirectangular(image& im) {
    const int s = global_settings.dome_master.capture_size;
    render_window_into(MODE_DISPLAY_EQUIRECTANGULAR, *update_scene_state(), im, 2 * s, s, true);
}

void render_cube_face_image(int face, int size, const frame_parameters& frame, bool draw_menus) {
    // An out-of-range face or a size of 0 draws nothing, leaving whatever the bound target holds.
    if (face < 0 || face >= 6 || size <= 0) return;
    glViewport(0, 0, size, size);
    // The view is static, so its storage carries over between faces and between captures.
    static kvl_draw_struct view;
    setup_render_camera(view, cube_face_request(face, size), frame.camera);
    // Space mode builds its list for this one view; every other main mode uses the planetarium
    // list.
    if (view.main_mode == MODE_MAIN_SPACE)
        build_draw_list_space(&view, 1);
    else
        build_draw_list_planetarium(view);
    // The lock covers only the drawing; the list was built before taking it.
    const std::lock_guard lock(scene_lock());
    draw_view(view, true, draw_menus);
}

unsaved_file capture_cube_map(const frame_parameters& frame, const std::string& base, image& im, int size,
                              bool draw_menus) {
    // The orientation is changed on a copy, so the caller's frame is untouched.
    frame_parameters turned = frame;
    set_observer_orientation(turned.camera, capture_orientation(global_settings.capture_cube_map.coordinates,
                                                                frame.camera.orientation));
    size = clamp_capture_side(size);
    // One target serves all six faces; each face overwrites it before being read back.
    const capture_target target(size, size);
    if (!target.ok()) return {};
    for (int face = 0; face < 6; ++face) {
        render_cube_face_image(face, size, turned, draw_menus);
        read_target(im, size, size);
        // For example, base "capture_" and face "posx" give "capture__posx.png".
        const std::string name = base + "_" + cube_face_table[face].name + ".png";
        // A full disk would refuse the faces after this one as well.
        if (std::string reason = save_image_file(im, name); !reason.empty()) return {name, std::move(reason)};
    }
    // An empty unsaved_file means all six faces were saved.
    return {};
}

void capture_cube_map_files(const frame_parameters& frame) {
    image im;
    im.channels = 3;
    const unsaved_file unsaved =
        capture_cube_map(frame, "capture_", im, global_settings.capture_cube_map.capture_size, true);
    if (!unsaved.path.empty()) report_unsaved("The cube capture", unsaved.path, unsaved.reason);
}

void run_cube_map_capture() {
    // The lambda captures nothing; the scene state is fetched only when it runs on the main
    // thread.
    run_on_main_thread([] { with_main_context([] { capture_cube_map_files(*update_scene_state()); }); });
}
