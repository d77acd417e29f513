/*
 * Holds the FreeType library and the faces opened for the current language, all under font_lock.
 * reload_fonts releases the old faces, lays out the glyph atlas again and opens each listed font
 * through open_font_face, appending it to both opened_faces and glyph_font.faces.
 * release_font_faces clears both lists and ends the library. The font bytes come from
 * read_font_file, and the faces point into them.
 */
#include "gfx/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>

#include "formats/file_open.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/font_file.h"
#include "gfx/gl_font.h"

namespace {

FT_Library library = nullptr;
std::vector<FT_Face> opened_faces;  // every face of the current language, in opening order

// Null when the file at `path` does not open or is not a face FreeType reads; a refusal (a FIFO, a
// device, a folder, a file over the limit) is named when `named_at` is given.
FT_Face new_face(const std::string& path, int face_index, const std::string* named_at) {
    open_failure failure;
    FILE* file = open_named_file(path, FONT_FILE, failure);
    if (!file) {
        // A missing file stays silent because the next place is tried; only a file that is present
        // but refused is reported.
        if (named_at && !failure.missing)
            report_unopened(*named_at, path, failure.why, "the texts take the language's other fonts");
        return nullptr;
    }
    return open_face(library, read_font_file(path, file), face_index);
}

// Refusals are named on the first pass over the places only.
FT_Face open_with_index(const std::vector<std::string>& folders, const std::string& file_name, int face_index,
                        const std::string* named_at) {
    // The bare name comes first, so a path given in the list opens as it stands.
    if (FT_Face face = new_face(file_name, face_index, named_at)) return face;
    for (const std::string& folder : folders)
        if (FT_Face face = new_face(folder + "/" + file_name, face_index, named_at)) return face;
    return nullptr;
}

void release_opened_faces() {
    for (FT_Face face : opened_faces) FT_Done_Face(face);
    opened_faces.clear();
}

}  // namespace

bool init_freetype() {
    const std::lock_guard lock(font_lock());
    // A repeated call keeps the library already started.
    if (library) return true;
    return FT_Init_FreeType(&library) == 0;
}

void release_font_faces() {
    const std::lock_guard lock(font_lock());
    release_opened_faces();
    // glyph_font.faces holds the same handles as opened_faces, which were freed just above, so it
    // is only cleared.
    glyph_font.faces.clear();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

FT_Face open_font_face(const std::vector<std::string>& folders, const std::string& file_name, int face_index,
                       const std::string* named_at) {
    const std::lock_guard lock(font_lock());
    if (!library || file_name.empty()) return nullptr;
    if (FT_Face face = open_with_index(folders, file_name, face_index, named_at)) return face;
    // The fallback to face 0 passes null, so a place refused on the first pass is not named twice.
    return face_index != 0 ? open_with_index(folders, file_name, 0, nullptr) : nullptr;
}

bool reload_fonts(const std::vector<std::string>& folders, const std::vector<std::string>& font_files,
                  int face_index, const std::map<std::string, std::string>& named_at) {
    const std::lock_guard lock(font_lock());
    release_opened_faces();
    // The atlas is laid out and its textures marked stale before the faces open, so the pages are
    // filled again from the new faces.
    create_font_atlas(glyph_font, global_settings.font.bitmap_size, global_settings.font.glyph_pixel_size);
    mark_font_textures_stale(glyph_font);
    for (const std::string& name : font_files) {
        const auto where = named_at.find(name);
        // Fonts with no entry in named_at are reported under this plain name.
        const std::string plain = "the font list";
        if (FT_Face face = open_font_face(folders, name, face_index,
                                          where != named_at.end() ? &where->second : &plain)) {
            opened_faces.push_back(face);
            glyph_font.faces.push_back(face);
        }
    }
    return !opened_faces.empty();
}
