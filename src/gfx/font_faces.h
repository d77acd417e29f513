#pragma once
// The FreeType library and the faces of the current language. Opening and releasing faces runs
// under font_lock(); the library is started at start-up and ended at shutdown.
#include <map>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

// False when FreeType cannot start: every text then measures and draws as nothing.
bool init_freetype();
// Releases the faces and the library.
void release_font_faces();

// The first of: the file name itself, then the name in each folder, with `face_index`, and the
// same again with face 0. Null when none opens (or FreeType is not started). Each place is read
// through the one opener (open_named_file, FONT_FILE): one that is there but is no regular file
// within the limit is passed over, and named after `named_at` when that is given.
FT_Face open_font_face(const std::vector<std::string>& folders, const std::string& file_name, int face_index,
                       const std::string* named_at = nullptr);

// Releases the faces, lays the global font's atlas out anew from the font settings (its page
// textures to be filled again) and opens the listed faces in priority order, all under the font
// lock. True when at least one face opened. A font passed over is named after its entry in
// `named_at` ("locale/english.lang:5: FONT"), else after "the font list".
bool reload_fonts(const std::vector<std::string>& folders, const std::vector<std::string>& font_files,
                  int face_index, const std::map<std::string, std::string>& named_at = {});
