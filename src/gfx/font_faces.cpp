#include "gfx/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/gl_font.h"

namespace {

FT_Library library = nullptr;
std::vector<FT_Face> opened_faces;  // every face of the current language, in opening order

FT_Face new_face(const std::string& path, int face_index) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), FT_Long(face_index), &face) != 0) return nullptr;
    return face;
}

FT_Face open_with_index(const std::vector<std::string>& folders, const std::string& file_name,
                        int face_index) {
    if (FT_Face face = new_face(file_name, face_index)) return face;
    for (const std::string& folder : folders)
        if (FT_Face face = new_face(folder + "/" + file_name, face_index)) return face;
    return nullptr;
}

void release_opened_faces() {
    for (FT_Face face : opened_faces) FT_Done_Face(face);
    opened_faces.clear();
}

}  // namespace

bool init_freetype() {
    const std::lock_guard lock(font_lock());
    if (library) return true;
    return FT_Init_FreeType(&library) == 0;
}

void release_font_faces() {
    const std::lock_guard lock(font_lock());
    release_opened_faces();
    glyph_font.faces.clear();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

FT_Face open_font_face(const std::vector<std::string>& folders, const std::string& file_name,
                       int face_index) {
    const std::lock_guard lock(font_lock());
    if (!library || file_name.empty()) return nullptr;
    if (FT_Face face = open_with_index(folders, file_name, face_index)) return face;
    return face_index != 0 ? open_with_index(folders, file_name, 0) : nullptr;
}

bool reload_fonts(const std::vector<std::string>& folders, const std::vector<std::string>& font_files,
                  int face_index) {
    const std::lock_guard lock(font_lock());
    release_opened_faces();
    create_font_atlas(glyph_font, global_settings.font.bitmap_size, global_settings.font.glyph_pixel_size);
    mark_font_textures_stale(glyph_font);
    for (const std::string& name : font_files) {
        if (FT_Face face = open_font_face(folders, name, face_index)) {
            opened_faces.push_back(face);
            glyph_font.faces.push_back(face);
        }
    }
    return !opened_faces.empty();
}
