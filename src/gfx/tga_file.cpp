/*
 * Reads and writes TGA images on stdio streams. read_tga parses the 18-byte header, rejects types
 * and sizes it does not handle with false, skips the ID field and any colour map, and checks the
 * stream can hold the pixels. It then decodes either raw rows or run-length packets into a
 * 3-channel image through to_rgb. write_tga writes an uncompressed 24-bit header and hands the
 * rows to write_bgr_rows.
 */
#include "gfx/tga_file.h"

#include <vector>

#include "gfx/image_stream.h"

namespace {

constexpr int header_size = 18;
// A run-length packet covers 1 to 128 pixels: the 7 low bits of its head, plus one.
constexpr int max_packet_pixels = 128;

struct tga_header {
    int id_length, colour_map_type, image_type;
    int colour_map_length, colour_map_entry_bits;
    int width, height;  // signed 16-bit in the file
    int pixel_bits;
};

bool parse_header(const unsigned char* b, tga_header& h) {
    h.id_length = b[0];
    h.colour_map_type = b[1];
    h.image_type = b[2];
    h.colour_map_length = get_u16(b + 5);
    h.colour_map_entry_bits = b[7];
    // Read as signed, so sizes of 32768 and above turn negative and are rejected below.
    h.width = int16_t(get_u16(b + 12));
    h.height = int16_t(get_u16(b + 14));
    h.pixel_bits = b[16];
    return (h.image_type == 2 || h.image_type == 10) && (h.colour_map_type == 0 || h.colour_map_type == 1) &&
           (h.pixel_bits == 16 || h.pixel_bits == 24 || h.pixel_bits == 32) && h.width >= 0 && h.height >= 0;
}

// File pixels of n bytes (16-bit: five bits per colour, attribute bit dropped; else blue, green, red
// and an alpha that is dropped) into RGB.
void to_rgb(const unsigned char* in, int n, int count, unsigned char* out) {
    for (int i = 0; i < count; ++i, in += n, out += 3) {
        if (n == 2) {
            // Little-endian 16-bit pixel: red in bits 10–14, green 5–9, blue 0–4, each moved to
            // the top of its byte, so full red 0x7C00 gives 248, 0, 0.
            const unsigned v = unsigned(in[1]) << 8 | in[0];
            out[0] = uint8_t((v >> 7) & 0xF8);
            out[1] = uint8_t((v >> 2) & 0xF8);
            out[2] = uint8_t((v << 3) & 0xFF);
        } else {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

void read_or_throw(void* buffer, size_t bytes, FILE* stream) {
    if (fread(buffer, 1, bytes, stream) != bytes) throw img_err{"error in TGA load"};
}

void read_raw(image& im, int n, FILE* stream) {
    std::vector<unsigned char> row(size_t(im.width) * size_t(n));
    for (int32_t y = 0; y < im.height; ++y) {
        read_or_throw(row.data(), row.size(), stream);
        // Rows go in file order, the first read becoming row 0; the offset is computed in 64 bits.
        to_rgb(row.data(), n, im.width, im.data + int64_t(y) * im.width * 3);
    }
}

// A packet that would run past the last pixel is damage, not something to clip.
void read_run_length(image& im, int n, FILE* stream) {
    // Room for the largest packet: 128 pixels of 4 bytes.
    unsigned char packet[max_packet_pixels * 4];
    const int64_t total = int64_t(im.width) * im.height;
    unsigned char* out = im.data;
    for (int64_t stored = 0; stored < total;) {
        const int head = fgetc(stream);
        if (head == EOF) throw img_err{"error in TGA load"};
        const int count = (head & 0x7F) + 1;
        // Packets may run across rows, the image being one pixel stream, but never past its end.
        if (count > total - stored) throw img_err{"error in TGA load"};
        if (head & 0x80) {
            // A run stores one pixel and copies its three converted bytes count - 1 times: head
            // 0x83 gives four equal pixels.
            read_or_throw(packet, size_t(n), stream);
            to_rgb(packet, n, 1, out);
            for (int i = 1; i < count; ++i)
                for (int k = 0; k < 3; ++k) out[3 * i + k] = out[k];
        } else {
            read_or_throw(packet, size_t(count) * size_t(n), stream);
            to_rgb(packet, n, count, out);
        }
        out += 3 * count;
        stored += count;
    }
}

}  // namespace

bool read_tga(image& im, FILE* stream) {
    unsigned char b[header_size];
    tga_header h;
    if (fread(b, 1, header_size, stream) != header_size || !parse_header(b, h)) return false;
    // Colour-map entries round up to whole bytes (15 bits take 2); the map is skipped and never
    // used, only true-colour types passing the header check.
    const int64_t skip =
        h.id_length +
        (h.colour_map_type == 1 ? int64_t(h.colour_map_length) * ((h.colour_map_entry_bits + 7) / 8) : 0);
    // Problems up to the size check give false; from the byte count on, damage throws.
    if (skip > 0 && fseeko(stream, off_t(skip), SEEK_CUR) != 0) return false;

    const int n = h.pixel_bits / 8;
    const int64_t pixels = int64_t(h.width) * h.height;
    if (pixels > 0 && !image_size_allowed(h.width, h.height, 3)) return false;
    // The least data the pixels can come in: raw, or runs of 128 pixels each.
    const int64_t least =
        h.image_type == 2 ? pixels * n : (pixels + max_packet_pixels - 1) / max_packet_pixels * (1 + n);
    // Compressed, 1000 pixels of 24 bits need at least 8 packets of 1 + 3 bytes, 32 bytes.
    const int64_t left = stream_bytes_left(stream);
    // A negative count means the stream's size is unknown, and the check is skipped.
    if (left >= 0 && left < least) throw img_err{"error in TGA load"};

    im.resize(h.width, h.height, 3);
    // A 0-wide or 0-high image reads no pixel data.
    if (pixels == 0) return true;
    if (h.image_type == 2)
        read_raw(im, n, stream);
    else
        read_run_length(im, n, stream);
    return true;
}

bool write_tga(const image& im, FILE* stream) {
    // Width and height must fit the header's 16-bit fields.
    if (!image_is_consistent(im) || im.width > 0xFFFF || im.height > 0xFFFF)
        throw img_err{"error in TGA save"};
    unsigned char b[header_size] = {};
    // Every other byte stays zero: no ID, no colour map, descriptor 0 for the lower-left origin.
    b[2] = 2;
    put_u16(b + 12, uint32_t(im.width));
    put_u16(b + 14, uint32_t(im.height));
    b[16] = 24;
    if (fwrite(b, 1, header_size, stream) != header_size) throw img_err{"error in TGA save"};
    if (!write_bgr_rows(im, stream, size_t(im.width) * 3)) throw img_err{"error in TGA save"};
    return true;
}
