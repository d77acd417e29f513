/*
 * Loads the five FFmpeg libraries with dlopen, by file names built from the major versions in the
 * headers. Each function listed in the X-macro lists is then filled from dlsym. media_libraries
 * does this once, in a function-local static. The result, or the error, then holds for the rest of
 * the process, and the library handles are never closed.
 */
#include "platform/media_libraries.h"

#include <dlfcn.h>

namespace {

// Builds the name as name + ".so." + major, the versioned file name the library loader resolves.
std::string versioned(const char* name, int major) {
    return std::string(name) + ".so." + std::to_string(major);
}

bool open_library(const std::string& file, void*& handle, std::string& error) {
    // RTLD_NOW resolves every symbol at load time, so a broken dependency fails here instead of at
    // a later call. RTLD_LOCAL keeps the symbols out of the global namespace; they are only
    // reached through dlsym on the handle.
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) return true;
    const char* reason = dlerror();
    error = "the video library " + file + " cannot be loaded" + (reason ? std::string(": ") + reason : "");
    return false;
}

// Function is the pointer type taken from the header's declaration, so the cast gives each
// function its real signature.
template <typename Function>
bool find_function(void* library, const std::string& file, const char* name, Function& function,
                   std::string& error) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function) return true;
    error = std::string("the video library ") + file + " has no function " + name;
    return false;
}

struct loaded_media_libraries {
    media_functions functions;
    std::string error;
    bool ok = false;
};

}  // namespace

media_library_files installed_media_library_files() {
    return {versioned("libavutil", LIBAVUTIL_VERSION_MAJOR),
            versioned("libavcodec", LIBAVCODEC_VERSION_MAJOR),
            versioned("libavformat", LIBAVFORMAT_VERSION_MAJOR),
            versioned("libswscale", LIBSWSCALE_VERSION_MAJOR),
            versioned("libswresample", LIBSWRESAMPLE_VERSION_MAJOR)};
}

// Uses the locals library, file, functions and error of load_media_functions. It returns false at
// the first missing name.
#define KVL_FIND_MEDIA_FUNCTION(name)                                                                        \
    if (!find_function(library, file, #name, functions.name, error)) return false;

// Opens the libraries in order: avutil, avcodec, avformat, swscale, swresample. library is
// overwritten for each one and earlier handles stay open. On failure, the functions found so far
// stay filled in.
bool load_media_functions(const media_library_files& files, media_functions& functions, std::string& error) {
    void* library = nullptr;
    std::string file = files.avutil;
    if (!open_library(file, library, error)) return false;
    KVL_AVUTIL_FUNCTIONS(KVL_FIND_MEDIA_FUNCTION)
    if (!open_library(file = files.avcodec, library, error)) return false;
    KVL_AVCODEC_FUNCTIONS(KVL_FIND_MEDIA_FUNCTION)
    if (!open_library(file = files.avformat, library, error)) return false;
    KVL_AVFORMAT_FUNCTIONS(KVL_FIND_MEDIA_FUNCTION)
    if (!open_library(file = files.swscale, library, error)) return false;
    KVL_SWSCALE_FUNCTIONS(KVL_FIND_MEDIA_FUNCTION)
    if (!open_library(file = files.swresample, library, error)) return false;
    KVL_SWRESAMPLE_FUNCTIONS(KVL_FIND_MEDIA_FUNCTION)
    return true;
}

#undef KVL_FIND_MEDIA_FUNCTION

const media_functions* media_libraries(std::string& error) {
    // Initialised once, even with several threads calling. A failure is kept too, so later calls
    // do not retry and get the same error.
    static const loaded_media_libraries loaded = [] {
        loaded_media_libraries l;
        l.ok = load_media_functions(installed_media_library_files(), l.functions, l.error);
        return l;
    }();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
