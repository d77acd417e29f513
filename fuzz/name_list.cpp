#include "formats/list_file.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("programs.dat", data, size);
    std::string why;
    read_name_list(path, why);
    return 0;
}
