#pragma once
// What the image readers and writers share: the path forms around their stream forms, the bytes
// left in a stream, and little-endian fields.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "formats/file_open.h"
#include "formats/little_endian.h"

struct image;

using image_reader = bool (*)(image&, FILE*);
using image_writer = bool (*)(const image&, FILE*);

// Path forms: false when the path cannot be opened ("rb"; "wb" for writers, which also give false
// for an image without pixels and create no file then). The file is closed on every exit, a throw
// included; a writer whose file does not close cleanly gives false.
bool read_image_path(image& im, const std::string& path, image_reader read);
bool read_image_path(image& im, std::u16string_view path, image_reader read);
bool write_image_path(const image& im, const std::string& path, image_writer write);
bool write_image_path(const image& im, std::u16string_view path, image_writer write);

// The image's rows bottom-up as blue, green, red, each padded with zeros to `row_bytes`; false when
// a write fails.
bool write_bgr_rows(const image& im, FILE* stream, size_t row_bytes);

// Bytes from the current position to the end, or -1 when the stream cannot tell (a pipe).
int64_t stream_bytes_left(FILE* stream);
