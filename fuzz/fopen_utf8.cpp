#include <string>

#include "fuzz_input.h"

// The path is taken below the scratch directory, which holds the input itself as "input"; whatever
// opens is only read and closed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    write_scratch_file("input", data, size);
    const char* mode = data[0] & 1 ? "rt" : "rb";
    const std::string path =
        scratch_directory() + "/" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    unique_file file(fopen_utf8(path.c_str(), mode));
    if (file) std::fgetc(file.get());
    return 0;
}
