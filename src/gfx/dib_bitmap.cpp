/*
 * Allocates, fills, reads and writes a bottom-up DIB held in memory. create is the only place
 * pixels are allocated; the constructors, create_from_header and read_bmp all go through it, and
 * it keeps header, stride and bits in step. read_bmp checks the file before calling create.
 * write_bmp emits the headers, an optional grey table and the rows, and save_bmp hands write_bmp
 * to replace_file.
 */
#include "gfx/dib_bitmap.h"

#include "formats/file_open.h"
#include "formats/file_replace.h"
#include "gfx/image.h"
#include "gfx/image_stream.h"

namespace {

bool depth_supported(int bits_per_pixel) {
    switch (bits_per_pixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Palette size for indexed depths: 1 bit gives 2 entries, 4 gives 16 and 8 gives 256; deeper
// images have none.
int colour_table_entries(int bits_per_pixel) {
    return bits_per_pixel <= 8 ? 1 << bits_per_pixel : 0;
}

}  // namespace

dib_bitmap::dib_bitmap(const bitmap_info_header& from) {
    create_from_header(from);
}

dib_bitmap::dib_bitmap(int width, int height, int bits_per_pixel) {
    create(width, height, bits_per_pixel);
}

void dib_bitmap::create(int width, int height, int bits_per_pixel) {
    // When pixels exist at the same size and depth, they are kept as they are, not zeroed.
    if (bits && width == header.width && height == header.height && bits_per_pixel == header.bit_count)
        return;
    stride = width > 0 ? int(bitmap_row_bytes(width, bits_per_pixel)) : 0;
    if (width <= 0 || height <= 0) return;
    release();
    header = bitmap_info_header{};
    header.width = width;
    header.height = height;
    header.bit_count = uint16_t(bits_per_pixel);
    // When the depth or size is refused, the header still holds the new width, height and depth,
    // but bits stays null.
    if (!depth_supported(bits_per_pixel) || !image_size_allowed(width, height, (bits_per_pixel + 7) / 8))
        return;
    // size_image is set only when pixels are actually made.
    header.size_image = uint32_t(int64_t(stride) * height);
    bits.reset(new unsigned char[header.size_image]());
}

void dib_bitmap::create_from_header(const bitmap_info_header& from) {
    if (from.width > 0 && from.height > 0) create(from.width, from.height, from.bit_count);
}

void dib_bitmap::release() {
    bits.reset();
}

void dib_bitmap::set_pixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    if (!bits || header.bit_count != 24 || x < 0 || y < 0 || x >= header.width || y >= header.height) return;
    unsigned char* p = bits.get() + int64_t(y) * stride + 3 * x;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

bool dib_bitmap::read_bmp(FILE* stream) {
    bitmap_file_header file;
    bitmap_info_header info;
    if (!read_bitmap_file_header(stream, file) || file.type != bmp_signature) return false;
    if (!read_bitmap_info_header(stream, info) || info.bit_count != 24 || info.compression != 0) return false;
    // Refused before anything changes: sizes that are not positive, and rows the file does not hold.
    if (!image_size_allowed(info.width, info.height, 3) ||
        fseeko(stream, off_t(file.offset_bits), SEEK_SET) != 0)
        return false;
    // A negative count means the remaining length is unknown; in that case the row reads below
    // catch a short file.
    const int64_t left = stream_bytes_left(stream);
    if (left >= 0 && left < bitmap_row_bytes(info.width, 24) * info.height) return false;

    // create may keep earlier pixels unzeroed when the size matches, but every row is overwritten
    // below.
    create(info.width, info.height, 24);
    if (!bits) return false;
    for (int y = 0; y < header.height; ++y) {
        // Each row reads stride bytes, padding included, in the file's bottom-up order.
        if (fread(bits.get() + int64_t(y) * stride, 1, size_t(stride), stream) != size_t(stride)) {
            // A short read drops the partly filled pixels instead of keeping them.
            release();
            return false;
        }
    }
    return true;
}

bool dib_bitmap::write_bmp(FILE* stream) const {
    if (!bits) return false;
    const int entries = colour_table_entries(header.bit_count);
    bitmap_file_header file;
    // The pixels start after both headers and four bytes per palette entry.
    file.offset_bits = uint32_t(bmp_headers_size + 4 * entries);
    file.size = file.offset_bits + header.size_image;
    if (!write_bitmap_file_header(stream, file) || !write_bitmap_info_header(stream, header)) return false;
    for (int i = 0; i < entries; ++i) {
        // Builds a grey ramp: with 4 bits there are 16 entries and entry i is i*255/15, giving 0,
        // 17, ... 255; with 1 bit the entries are 0 and 255.
        const auto grey = uint8_t(i * 255 / (entries - 1));
        const unsigned char entry[4] = {grey, grey, grey, 0};
        if (fwrite(entry, 1, 4, stream) != 4) return false;
    }
    const size_t size = size_t(int64_t(stride) * header.height);
    return fwrite(bits.get(), 1, size, stream) == size;
}

bool dib_bitmap::save_bmp(const std::string& path) const {
    std::string failure;
    // replace_file gets the writer; its failure text is dropped and only the result is returned.
    return replace_file(
        path, [this](FILE* stream) { return write_bmp(stream); }, failure);
}
