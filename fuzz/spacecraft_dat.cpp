#include "fuzz_input.h"
#include "solar/model_files.h"
#include "solar/spacecraft.h"

// The list names definition files of the scratch directory, which holds this one list only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("spacecraft.dat", data, size);
    directories[DIR_SPACECRAFT] = scratch_slot();
    load_spacecraft_list();
    spacecraft_list = {};
    model_paths.clear();
    return 0;
}
