#include "fuzz_input.h"
#include "gfx/obj_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model_mesh mesh;
    load_obj_file(write_scratch_file("input.obj", data, size), mesh);
    return 0;
}
