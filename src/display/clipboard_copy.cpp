/*
 * Reads the current view on the main thread and offers it to the clipboard as PNG and as BMP.
 * write_to_memory runs a FILE*-based writer into an open_memstream buffer and copies the bytes
 * out. pack_dib writes the information header followed by padded BGR rows, and dib_to_bmp_file
 * puts the 14-byte file header in front of that.
 */
#include "display/clipboard_copy.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>

#include "display/capture.h"
#include "display/display_layout.h"
#include "display/retained_frame.h"
#include "formats/modes.h"
#include "gfx/bmp_header.h"
#include "gfx/frame_buffer.h"
#include "gfx/png_file.h"
#include "platform/clipboard.h"
#include "platform/task_queue.h"

namespace {

// The bytes a writer puts into a memory stream.
template <typename Write>
std::vector<unsigned char> write_to_memory(Write write) {
    char* buffer = nullptr;
    size_t size = 0;
    // open_memstream grows `buffer` as the writer writes; buffer and size are final only after
    // fclose.
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return {};
    const bool ok = write(stream);
    std::fclose(stream);
    std::vector<unsigned char> bytes;
    // Bytes are kept only when the writer reports success, but the buffer is freed either way.
    if (ok) bytes.assign(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Display modes 5 and 6 at their capture size; any other the window's picture as it was shown.
void read_view(image& im) {
    const int mode = current_display_mode();
    if (mode == MODE_DISPLAY_DOME_MASTER) {
        capture_dome_master(im);
    } else if (mode == MODE_DISPLAY_EQUIRECTANGULAR) {
        capture_equirectangular(im);
    } else if (!read_retained_frame(im)) {
        const kvl_draw_window& dw = get_draw_window(mode);
        read_buffer_region(im, GL_FRONT, 0, 0, dw.width, dw.height);
    }
}

}  // namespace

std::vector<unsigned char> pack_dib(const image& im) {
    if (!image_is_consistent(im) || im.width <= 0 || im.height <= 0) return {};
    // Rows are padded to a multiple of 4 bytes. For example, a width of 5 gives 15 bytes of
    // pixels, so the stride is 16.
    const int64_t stride = bitmap_row_bytes(im.width, 24);
    bitmap_info_header header;
    header.width = im.width;
    header.height = im.height;
    header.bit_count = 24;
    // For example, a 5 x 3 image gives 16 * 3 = 48 bytes of pixels.
    header.size_image = uint32_t(stride * im.height);
    std::vector<unsigned char> dib =
        write_to_memory([&](FILE* s) { return write_bitmap_info_header(s, header); });
    // A header that did not write exactly header.size bytes yields no DIB at all.
    if (dib.size() != header.size) return {};
    // The zero fill also covers each row's padding bytes, which image_row_rgb does not write.
    dib.resize(dib.size() + size_t(header.size_image), 0);
    for (int32_t y = 0; y < im.height; ++y)
        image_row_rgb(im, y, dib.data() + header.size + size_t(y) * size_t(stride), rgb_order::bgr);
    return dib;
}

std::vector<unsigned char> dib_to_bmp_file(const std::vector<unsigned char>& dib) {
    if (dib.empty()) return {};
    bitmap_file_header header;
    // The size field holds the whole file: the 14-byte header plus the DIB.
    header.size = uint32_t(14 + dib.size());
    std::vector<unsigned char> file =
        write_to_memory([&](FILE* s) { return write_bitmap_file_header(s, header); });
    if (file.size() != 14) return {};
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

std::vector<unsigned char> encode_png(const image& im) {
    if (!image_is_consistent(im) || !im.data) return {};
    return write_to_memory([&](FILE* s) {
        try {
            return write_png(im, s);
        } catch (const img_err&) {
            return false;
        }
    });
}

void copy_frame_to_clipboard() {
    image im;
    im.channels = 3;
    run_on_main_thread([&im] { with_main_context([&im] { read_view(im); }); });
    // No pixel data means nothing could be read, for example when no GL context was available.
    if (!im.data) {
        std::fprintf(stderr, "clipboard: no picture to copy\n");
        return;
    }
    std::vector<clipboard_format> formats;
    // PNG is offered first, then BMP; either byte list may be empty if its encoding failed.
    formats.push_back({"image/png", encode_png(im)});
    formats.push_back({"image/bmp", dib_to_bmp_file(pack_dib(im))});
    set_clipboard_image(std::move(formats));
}
