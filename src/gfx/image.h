#pragma once
// The pixel buffer every image file and frame-buffer read-back passes through. Rows are stored
// bottom-up (row 0 is the bottom of the picture), the order in which GL takes and returns pixels;
// channels are interleaved: 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA; rows are not padded.
#include <cstdint>

struct image {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    unsigned char* data = nullptr;  // byte_size bytes, owned; null when there are no pixels
    int64_t byte_size = 0;

    image() = default;
    image(const image&) = delete;
    image& operator=(const image&) = delete;
    image(image&& other) noexcept;
    image& operator=(image&& other) noexcept;
    ~image() { clear(); }

    // Keeps the pixels when the buffer exists and the three values are unchanged; otherwise a new,
    // uninitialised buffer. A negative width or height is taken as 0.
    void resize(int32_t width, int32_t height, int32_t channels);
    // Releases the pixels; width, height and byte_size become 0, channels stays.
    void clear();
};

// The exception of the image readers and writers; `message` is one of their fixed texts.
struct img_err {
    const char* message;
};

// A picture from a file is refused beyond these: no GL texture is wider, and a damaged header must
// not make us allocate what the file cannot hold.
constexpr int32_t image_max_side = 32768;
constexpr int64_t image_max_bytes = int64_t(1) << 30;
bool image_size_allowed(int64_t width, int64_t height, int64_t channels);

// True when the buffer holds exactly width x height x channels bytes, at least one per pixel (none
// for an image without pixels), so that a writer may walk every row.
bool image_is_consistent(const image& im);

enum class rgb_order { rgb, bgr };
// Row `y` as three bytes per pixel for the writers of 24-bit formats: grey is repeated, alpha dropped.
void image_row_rgb(const image& im, int32_t y, unsigned char* out, rgb_order order);
