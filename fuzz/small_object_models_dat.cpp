#include "fuzz_input.h"
#include "solar/small_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    load_small_object_models(open_scratch_file(data, size, "rt").get());
    return 0;
}
