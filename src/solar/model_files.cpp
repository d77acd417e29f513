/*
 * Loads Wavefront models into the shared model_list and remembers each full path's result in
 * model_paths. load_model_file checks the slot and the file name, builds the path, consults the
 * cache and only then calls read_model, which appends to model_list on success; failures are
 * cached as -1, so a file is read at most once.
 */
#include "solar/model_files.h"

#include <cstdio>
#include <utility>

#include "formats/paths.h"
#include "gfx/model_mesh.h"
#include "gfx/obj_file.h"

std::map<std::string, int> model_paths;

namespace {

int read_model(int slot, const std::string& path, bool scale_given, float scale, bool offset_given,
               const vector3<float>& offset) {
    model_info info;
    // A failed load appends nothing, so indices already handed out stay valid.
    if (!load_obj_model(path, info)) return -1;
    info.slot_index = slot;
    info.scale = scale_given ? scale : 1.0f;
    if (offset_given) info.offset = offset;
    model_list.push_back(std::move(info));
    // The index of the entry just appended.
    return int(model_list.size()) - 1;
}

}  // namespace

int load_model_file(int slot, const std::string& file, bool scale_given, float scale, bool offset_given,
                    const vector3<float>& offset) {
    // Checked before directories[slot] is indexed.
    if (slot < 0 || slot >= DIRECTORY_COUNT) return -1;
    if (!stays_inside_directory(file)) {
        std::fprintf(stderr, "Model file name leaves its directory, not loaded: %.200s\n", file.c_str());
        return -1;
    }
    const std::string path = make_path(directories[slot], file);
    const auto known = model_paths.find(path);
    // A cached -1 is returned as well, so a file that failed is not read again.
    if (known != model_paths.end()) return known->second;
    const int index = read_model(slot, path, scale_given, scale, offset_given, offset);
    // Stored even when index is -1.
    model_paths[path] = index;
    return index;
}
