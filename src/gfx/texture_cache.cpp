/*
 * Loads image files into GL textures with mipmaps and remembers them by file name in a
 * texture_cache. load_and_upload is the one path: a cache hit returns at once; otherwise it loads
 * the image, turns a failure into a reason reported once per path, optionally reworks the pixels,
 * sets wrap and filtering and builds the mipmaps. The public loaders differ only in directory,
 * wrap in T, pixel preparation and whether the earlier 2-D binding is put back.
 */
#include "gfx/texture_cache.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "formats/dropped_records.h"

#include "gfx/image_files.h"
#include "gfx/map_poles.h"
#include "gfx/mipmaps.h"
#include "gfx/pixel_format.h"

texture_cache global_texture_cache;

namespace {

// "" once loaded, else why not; "" too, with `missing` set, for a picture that is simply not there:
// a data set leaves out the maps it does not need (detail windows, normal and specular maps). A
// damaged file is no worse than a missing one here.
std::string load_texture_image(image& im, const std::string& path, bool& missing) {
    open_failure failure;
    try {
        // A load that reports success but leaves no pixel data counts as a failure.
        const bool loaded = load_image(im, path, failure) && im.data;
        missing = failure.missing;
        // A missing file returns "" like a success; the caller tells them apart by `missing`.
        if (loaded || missing) return "";
        if (!failure.why.empty()) return "cannot be opened (" + failure.why + ")";
        return has_image_extension(path) ? "cannot be opened"
                                         : "has no picture extension (.bmp, .jpg, .png, .tga)";
    } catch (const img_err& e) {
        return std::string("cannot be decoded: ") + e.message;
    }
}

// Loads are tried again and again (each frame, say): a file that fails is named once.
void report_failed_texture(texture_cache& cache, const std::string& path, const std::string& reason) {
    // insert reports true only for a path not yet in the set.
    if (cache.reported.insert(path).second) report_file_problem(path, reason + "; the texture is not shown");
}

}  // namespace

unsigned find_cached_texture(const texture_cache& cache, std::string_view file_name) {
    const auto found = cache.textures.find(file_name);
    // Texture names are never 0, so 0 stands for "not cached". The transparent comparator looks
    // the string_view up without building a string.
    return found == cache.textures.end() ? 0 : found->second;
}

unsigned load_texture_file(texture_cache& cache, std::string_view file_name, int reduction, bool repeat_t) {
    return load_texture_file(cache, cache.directory, file_name, reduction, repeat_t);
}

namespace {

unsigned load_and_upload(texture_cache& cache, const directory_slot& directory, std::string_view file_name,
                         int reduction, bool repeat_t, void (*prepare)(image&)) {
    // A hit returns before `prepare`, reduction or wrap are looked at, so a body map asked for
    // after a plain load of the same name comes back unsoftened.
    if (const unsigned cached = find_cached_texture(cache, file_name)) return cached;
    GLuint name = 0;
    // The name is reserved up front and deleted again when the file is missing or fails to load.
    glGenTextures(1, &name);
    image im;
    const std::string path = make_path(directory, file_name);
    bool missing = false;
    const std::string failure = load_texture_image(im, path, missing);
    if (missing || !failure.empty()) {
        glDeleteTextures(1, &name);
        // Missing files stay silent; every other failure is named once per path.
        if (!missing) report_failed_texture(cache, path, failure);
        return 0;
    }
    if (prepare) prepare(im);
    // Binding here replaces the caller's 2-D binding; load_texture_file_keeping_binding restores
    // it.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // S always repeats; T clamps to the edge unless repeat_t is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat_t ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    build_mipmaps_from_image(GL_TEXTURE_2D, gl_pixel_format(im.channels), im, reduction);
    // When the name did not become a texture, 0 comes back and nothing is cached, so a later call
    // tries again.
    if (!glIsTexture(name)) return 0;
    // Keyed by the bare file name, not the path.
    cache.textures.emplace(std::string(file_name), name);
    return name;
}

}  // namespace

unsigned load_texture_file(texture_cache& cache, const directory_slot& directory, std::string_view file_name,
                           int reduction, bool repeat_t) {
    return load_and_upload(cache, directory, file_name, reduction, repeat_t, nullptr);
}

unsigned load_body_map_file(std::string_view file_name, int reduction) {
    texture_cache& cache = global_texture_cache;
    return load_and_upload(cache, cache.directory, file_name, reduction, false, soften_map_poles);
}

unsigned load_texture_file(std::string_view file_name, int reduction, bool repeat_t) {
    return load_texture_file(global_texture_cache, file_name, reduction, repeat_t);
}

unsigned load_texture_file_keeping_binding(texture_cache& cache, const directory_slot& directory,
                                           std::string_view file_name, int reduction, bool repeat_t) {
    GLint bound = 0;
    // Read before the load, which binds the new texture; a stored 0 means nothing was bound, and
    // binding 0 restores that.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const unsigned name = load_texture_file(cache, directory, file_name, reduction, repeat_t);
    // Layers drawn later in the frame may draw with the texture they found bound.
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return name;
}

void texture_cache_remove(texture_cache& cache, unsigned texture_name) {
    // A linear scan by value, the map being keyed by file name; the erase comes just before the
    // return, so the erased iterator is never advanced.
    for (auto entry = cache.textures.begin(); entry != cache.textures.end(); ++entry) {
        if (entry->second != texture_name) continue;
        glDeleteTextures(1, &entry->second);
        cache.textures.erase(entry);
        return;
    }
}

void filter_anisotropically(unsigned texture_name) {
    // Nothing for name 0 or when GLEW reports no anisotropic-filtering extension.
    if (texture_name == 0 || !GLEW_EXT_texture_filter_anisotropic) return;
    constexpr float ENOUGH = 16;
    float most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    // Called mid-frame too: the layers after it keep the texture they had bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_name);
    // The driver's maximum clamped to 1..16: a limit of 8 gives 8, one of 32 gives 16; if the
    // query leaves `most` alone it stays 1.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(most, 1.0f, ENOUGH));
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}
