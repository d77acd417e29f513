#pragma once
// A face read by FreeType from a file the one opener gave (open_named_file, FONT_FILE), never by
// its name: a FIFO would hold FreeType's own open for good.
#include <cstdio>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// Face `face_index` of `file`, which the face reads from and closes when it is done with it. Null,
// with the file closed, when the file holds no face FreeType reads.
FT_Face open_face_on_file(FT_Library library, FILE* file, int face_index);
