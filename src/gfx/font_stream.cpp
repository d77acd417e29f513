#include "gfx/font_stream.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <limits>

#include "formats/file_open.h"

namespace {

unsigned long read_font(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    FILE* file = static_cast<FILE*>(stream->descriptor.pointer);
    const bool placed = offset <= uintmax_t(std::numeric_limits<off_t>::max()) &&
                        (ftello(file) == off_t(offset) || fseeko(file, off_t(offset), SEEK_SET) == 0);
    // A count of 0 asks for the seek alone, which gives 0 when it worked.
    if (count == 0) return placed ? 0 : 1;
    return placed ? std::fread(buffer, 1, count, file) : 0;
}

// FreeType calls it when the face is done with, or when it does not open; the record is ours.
void close_font(FT_Stream stream) {
    std::fclose(static_cast<FILE*>(stream->descriptor.pointer));
    delete stream;
}

}  // namespace

FT_Face open_face_on_file(FT_Library library, FILE* file, int face_index) {
    // Unbuffered: FreeType jumps from glyph to glyph, and a full buffer would be read at each.
    setvbuf(file, nullptr, _IONBF, 0);
    const int64_t size = stream_bytes_left(file);
    if (size <= 0) {
        std::fclose(file);
        return nullptr;
    }
    FT_Stream stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(size);
    stream->descriptor.pointer = file;
    stream->read = read_font;
    stream->close = close_font;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(library, &args, FT_Long(face_index), &face) != 0) return nullptr;
    return face;
}
