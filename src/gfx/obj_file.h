#pragma once
// Wavefront object files (".obj") read into a model_mesh, with their material libraries.
#include <cstdio>
#include <string>
#include <string_view>

#include "gfx/model_mesh.h"

class line_problems;

// The result of load_obj_file for a path whose extension is ".obj" (without regard to ASCII case);
// false for any other.
bool load_obj_model(const std::string& path, model_info& info);

// False, leaving the mesh untouched, when the file cannot be opened; otherwise true, whatever the
// file held: lines that are malformed (a value that is no number read whole, a reference outside the
// lists) are skipped and named on stderr with their file and line. Material libraries are looked up
// next to the file.
bool load_obj_file(const std::string& path, model_mesh& mesh);

// Replaces `mesh` by the model read from `stream`; `directory` is prefixed to the library names.
// Returns the number of malformed lines skipped, those of the libraries included; the object's own
// are named in `named` when given (a library's in a list of its own).
int parse_obj(FILE* stream, const std::string& directory, model_mesh& mesh, line_problems* named = nullptr);

// One face vertex reference "v", "v/vt", "v//vn" or "v/vt/vn" as 0-based indices, -1 for an absent
// part. A negative number counts back from the end of its list as read so far (`read`). False when a
// part does not parse, is 0, or counts back past the start of its list.
bool get_index3(std::string_view token, const index3& read, index3& index);
