#pragma once
// What the image readers and writers share: the path forms around their stream forms, and
// little-endian fields.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "formats/file_open.h"
#include "formats/little_endian.h"

struct image;

using image_reader = bool (*)(image&, FILE*);
using image_writer = bool (*)(const image&, FILE*);

// The path form of a reader: false when the path cannot be opened or is refused (open_named_file,
// PICTURE_FILE), with `failure` saying so; the file closed on every exit, a throw included.
bool read_image_path(image& im, const std::string& path, image_reader read, open_failure& failure);

// The file at `path` replaced by the image as `write` encodes it, whole or not at all (replace_file):
// "" once it is saved, else why not, the old file then left as it was. Never throws: the encoder's
// img_err becomes the reason.
std::string write_image_file(const image& im, const std::string& path, image_writer write);

// The image's rows bottom-up as blue, green, red, each padded with zeros to `row_bytes`; false when
// a write fails.
bool write_bgr_rows(const image& im, FILE* stream, size_t row_bytes);
