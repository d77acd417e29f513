#pragma once
// Font files read through the one opener (open_named_file, FONT_FILE), never by their name: a FIFO
// would hold FreeType's own open for good. A file is read whole once in a run and kept: every face
// of it (the splash text's, the texts', again after a language switch) and the interface font are
// taken from that one copy, and FreeType never goes back to the file for a glyph.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// Bytes kept for the run.
struct font_file {
    const unsigned char* data = nullptr;
    size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The bytes of `file`, which the opener opened at `path` and which the call closes: the copy read
// before while the file is as it was then, else the file read whole. Empty when it cannot be read or
// holds no font FreeType reads; such bytes are not kept.
font_file read_font_file(const std::string& path, FILE* file);
// The font `file_name` of the first of `folders` that holds it; empty when that copy is no font. A
// copy that is no regular file within the limit is named once with `lacking` and passed over for the
// next folder's; a folder without it is passed over in silence.
font_file find_font_file(const std::vector<std::string>& folders, const std::string& file_name,
                         const char* lacking);
// Face `face_index` of the bytes; null when there is none.
FT_Face open_face(FT_Library library, const font_file& bytes, int face_index);
