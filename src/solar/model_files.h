#pragma once
// The model list that spacecraft and minor bodies share: Wavefront files loaded once by full path, a
// path that failed staying failed.
#include <map>
#include <string>

#include "core/vector.h"

// Full model path -> index in model_list (gfx/model_mesh.h), -1 for a path that failed to load.
extern std::map<std::string, int> model_paths;

// The index of the model `file` of directory slot `slot`, loading it on first use with its scale
// (1 unless given) and offset (zero unless given); -1 when it is not a readable ".obj" file, when
// the slot is not a directory slot, or when the name would leave the directory.
int load_model_file(int slot, const std::string& file, bool scale_given, float scale, bool offset_given,
                    const vector3<float>& offset);
