/*
 * Owns the image's pixel buffer. Moves hand the pointer over and leave the source empty, and
 * resize reallocates only when the shape changes. The free functions check sizes and layouts
 * before readers and writers touch bytes, and image_row_rgb converts one stored row for 24-bit
 * writers.
 */
#include "gfx/image.h"

#include <cstddef>
#include <utility>

image::image(image&& other) noexcept
    : width(other.width), height(other.height), channels(other.channels), data(other.data),
      byte_size(other.byte_size) {
    // The pointer is nulled before clear, so the source does not delete the buffer this image now
    // owns.
    other.data = nullptr;
    other.clear();
}

image& image::operator=(image&& other) noexcept {
    if (this != &other) {
        // This image's own pixels are freed first; the self check stops a self-move from freeing
        // the buffer it would then take.
        clear();
        width = other.width;
        height = other.height;
        channels = other.channels;
        data = std::exchange(other.data, nullptr);
        byte_size = other.byte_size;
        other.clear();
    }
    return *this;
}

void image::resize(int32_t new_width, int32_t new_height, int32_t new_channels) {
    new_width = new_width < 0 ? 0 : new_width;
    new_height = new_height < 0 ? 0 : new_height;
    if (data && new_width == width && new_height == height && new_channels == channels) return;
    clear();
    width = new_width;
    height = new_height;
    channels = new_channels;
    // Computed in 64 bits, since 40000 x 40000 x 4 overflows 32; a negative channel count gives a
    // negative size, treated as 0 bytes and no buffer.
    const int64_t size = int64_t(width) * height * channels;
    byte_size = size > 0 ? size : 0;
    if (byte_size > 0) data = new unsigned char[size_t(byte_size)];
}

void image::clear() {
    delete[] data;
    data = nullptr;
    width = 0;
    height = 0;
    byte_size = 0;
}

bool image_size_allowed(int64_t width, int64_t height, int64_t channels) {
    return width > 0 && height > 0 && channels > 0 && width <= image_max_side && height <= image_max_side &&
           width * height * channels <= image_max_bytes;
}

bool image_is_consistent(const image& im) {
    if (im.width < 0 || im.height < 0 || im.channels < 0) return false;
    const int64_t pixels = int64_t(im.width) * im.height;
    // An image without pixels must hold no bytes and no buffer; its channel count is not checked.
    if (pixels == 0) return im.byte_size == 0 && im.data == nullptr;
    return im.channels > 0 && im.data != nullptr && im.byte_size == pixels * im.channels;
}

void image_row_rgb(const image& im, int32_t y, unsigned char* out, rgb_order order) {
    const int c = im.channels;
    const unsigned char* pixel = im.data + int64_t(y) * im.width * c;
    // For bgr the first and third output bytes swap, so (r, g, b) is written b, g, r; grey and
    // grey + alpha repeat the first byte three times.
    const int first = order == rgb_order::rgb ? 0 : 2;
    for (int32_t x = 0; x < im.width; ++x, pixel += c, out += 3) {
        if (c < 3) {
            out[0] = out[1] = out[2] = pixel[0];
        } else {
            out[first] = pixel[0];
            out[1] = pixel[1];
            out[2 - first] = pixel[2];
        }
    }
}
