#pragma once
// Every image the program draws as a texture: loaded once by file name into GL textures with
// mipmaps. Main thread only, with the context current; the cache has no lock.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "formats/paths.h"

struct texture_cache {
    // File name exactly as the caller gave it (no directory) -> GL texture name, never 0. The same
    // name from two directories therefore shares one texture.
    std::map<std::string, unsigned, std::less<>> textures;
    // Where loads look; loaders point it at their slot before they load, and it stays there.
    directory_slot directory;
    // The paths that failed to load, each reported once on stderr.
    std::set<std::string, std::less<>> reported;
};

// The program's cache. Its GL textures are not deleted at exit.
extern texture_cache global_texture_cache;

// The cached texture of that file name, or 0.
unsigned find_cached_texture(const texture_cache& cache, std::string_view file_name);

// The cached texture when the name is cached (directory, reduction and wrap of this call then play
// no part); otherwise loads the file from the cache's directory with mipmaps, shrunk by `reduction`,
// wrapping S with repeat and T with repeat or clamped to the edge, and caches it. 0, caching
// nothing, when the file is missing or cannot be decoded: a later call tries the file again. The
// first failure of each path gets a line on stderr with the reason, but a picture file that does
// not exist is skipped without one.
unsigned load_texture_file(texture_cache& cache, std::string_view file_name, int reduction, bool repeat_t);
// The same from another directory, leaving the cache's own directory as it is.
unsigned load_texture_file(texture_cache& cache, const directory_slot& directory, std::string_view file_name,
                           int reduction, bool repeat_t);
// The same through the program's cache.
unsigned load_texture_file(std::string_view file_name, int reduction, bool repeat_t);
// A body's map through the program's cache (clamped in T), its rows near the poles softened
// (gfx/map_poles.h) before it is uploaded.
unsigned load_body_map_file(std::string_view file_name, int reduction);
// The same from a directory, for a texture first asked for in the middle of a frame: the 2-D
// texture bound before stays bound after, and the cache's own directory stays as it is.
unsigned load_texture_file_keeping_binding(texture_cache& cache, const directory_slot& directory,
                                           std::string_view file_name, int reduction, bool repeat_t);

// Deletes the texture and forgets its entry; nothing (not even the deletion) when no entry holds it.
// Other holders of the name are not told.
void texture_cache_remove(texture_cache& cache, unsigned texture_name);

// Lets the texture's filtering follow the longer side of a pixel's footprint where the driver can.
// A map wrapped round a sphere is squeezed along its rows near the poles: mipmapping alone picks
// its level by that squeeze and smears the map across the rows there, into streaks from the pole.
void filter_anisotropically(unsigned texture_name);
