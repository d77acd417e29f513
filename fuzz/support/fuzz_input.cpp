/*
 * Backs the fuzz targets with a per-process scratch directory, a writer that puts the input bytes
 * there under a given name, an opener that goes through the program's own file opener, and a check
 * that aborts on non-finite values.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

const std::string& scratch_directory() {
    // Built once, on the first call. The process id in the name keeps parallel fuzzing processes
    // apart, and an empty TMPDIR counts as unset.
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::filesystem::path dir =
            std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("kovalu_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return path;
}

std::string write_scratch_file(std::string_view name, const uint8_t* data, size_t size) {
    std::string path = scratch_directory() + "/" + std::string(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write the scratch file " + path);
    // Zero bytes skip fwrite, so an empty input still leaves an empty file. A short write counts
    // as a failure.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose is checked as well, since buffered bytes may only fail when they are flushed.
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write the scratch file " + path);
    return path;
}

unique_file open_scratch_file(const uint8_t* data, size_t size, const char* mode) {
    // Every call reuses the name "input", so a second open replaces the first file's contents.
    const std::string path = write_scratch_file("input", data, size);
    std::string why;
    // Any mode other than "rt" opens as a binary catalogue.
    const file_kind& kind = std::string_view(mode) == "rt" ? CATALOGUE_FILE : BINARY_CATALOGUE_FILE;
    unique_file file(open_named_file(path, kind, why));
    if (!file) throw std::runtime_error("cannot open the scratch file " + path + ": " + why);
    return file;
}

directory_slot scratch_slot() {
    return {"", scratch_directory() + "/"};
}

void require_finite(double value, const char* what) {
    if (std::isfinite(value)) return;
    std::fprintf(stderr, "==kovalu fuzz== %s is not finite: %g\n", what, value);
    // Aborts rather than throwing, so the fuzzer records a crash with this message on stderr.
    std::abort();
}
