#pragma once
// The fuzzer's bytes handed to a reader as the program hands it a file: written to a scratch file of
// this process (never a fixed path) and opened the way the program opens it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/file_open.h"
#include "formats/paths.h"

// The directory of this process's scratch files, made on first use under TMPDIR (else /tmp).
const std::string& scratch_directory();
// The bytes as the file `name` of the scratch directory; its full path.
std::string write_scratch_file(std::string_view name, const uint8_t* data, size_t size);
// The bytes as a scratch file opened through the one opener as a catalogue, text for `mode` "rt" and
// binary for "rb"; never null.
unique_file open_scratch_file(const uint8_t* data, size_t size, const char* mode);
// The directory slot of the scratch directory, for readers that take a slot and a name.
directory_slot scratch_slot();

// A target in one line, for a reader that takes a path: `call` runs with `path` naming a scratch file
// `file_name` that holds the input. KVL_FUZZ_PATH_TARGET("locations.dat", load_location_file(path, "en"))
#define KVL_FUZZ_PATH_TARGET(file_name, call)                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                \
        const std::string path = write_scratch_file(file_name, data, size);                                  \
        call;                                                                                                \
        return 0;                                                                                            \
    }
// The same for a reader that takes a stream: `call` runs with `stream` open on the input in `mode`.
#define KVL_FUZZ_STREAM_TARGET(mode, call)                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                \
        const unique_file file = open_scratch_file(data, size, mode);                                        \
        FILE* const stream = file.get();                                                                     \
        call;                                                                                                \
        return 0;                                                                                            \
    }

// Stops the run like a sanitizer would when a reader lets a NaN or an infinity through.
void require_finite(double value, const char* what);
