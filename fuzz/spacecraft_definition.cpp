#include "fuzz_input.h"
#include "solar/model_files.h"
#include "solar/spacecraft.h"

// Models and trajectories it names can only be the definition itself, the one scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("craft.def", data, size);
    directories[DIR_SPACECRAFT] = scratch_slot();
    load_spacecraft_definition(scratch_slot(), "craft.def");
    std::string key, name;
    read_spacecraft_name(scratch_slot(), "craft.def", "en", key, name);
    spacecraft_list = {};
    model_paths.clear();
    return 0;
}
