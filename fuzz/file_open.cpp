#include <string>

#include "fuzz_input.h"

// The path is taken below the scratch directory, which holds the input itself as "input"; whatever
// opens is only read and closed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    write_scratch_file("input", data, size);
    const file_kind& kind = data[0] & 1 ? TEXT_FILE : PICTURE_FILE;
    const std::string path =
        scratch_directory() + "/" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string why;
    unique_file file(open_named_file(path, kind, why));
    if (file) std::fgetc(file.get());
    return 0;
}
