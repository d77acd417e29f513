// The two GL costs of start-up and of a frame that this foundation owns: uploading a 4096 x 2048
// texture with its mipmaps (per texel), and drawing billboard points into an off-screen buffer (per
// point). Needs a display; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "gfx/billboards.h"
#include "gfx/frame_buffer.h"
#include "gfx/image.h"
#include "gfx/mipmaps.h"
#include "gfx/pixel_format.h"
#include "gl_bench_support.h"

namespace {

void BM_upload_mipmapped_texture(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    const int reduction = int(state.range(0));
    image im;
    im.resize(4096, 2048, 3);
    for (int64_t i = 0; i < im.byte_size; ++i) im.data[i] = uint8_t(i * 2654435761u >> 24);
    for (auto _ : state) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        build_mipmaps_from_image(GL_TEXTURE_2D, gl_pixel_format(im.channels), im, reduction);
        glFinish();
        glDeleteTextures(1, &texture);
    }
    state.counters["time_per_texel"] = per_item(double(im.width) * im.height);
}
BENCHMARK(BM_upload_mipmapped_texture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_billboard_points(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    const int count = int(state.range(0));
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, 1024, 1024, true, false))
        return state.SkipWithError("no off-screen buffer");
    target.bind();
    glViewport(0, 0, 1024, 1024);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 1024, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const float h = float(std::sqrt(0.5));
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_QUADS);
        for (int i = 0; i < count; ++i) {
            const vector3<double> position{double(i * 7919 % 1024), double(i * 104729 % 1024), 0};
            draw_point_in_batch(1.5f, 1, position, {h, h, 0}, {-h, h, 0});
        }
        glEnd();
        glFinish();
    }
    gl_frame_buffer::unbind();
    state.counters["time_per_point"] = per_item(count);
}
BENCHMARK(BM_billboard_points)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
