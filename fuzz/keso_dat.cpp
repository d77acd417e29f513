/*
 * Reads the fuzz input as text, record by record, and checks each accepted source's position.
 */
#include "deepsky/maser_sources.h"
#include "fuzz_input.h"

// An accepted source has a finite place.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    KESO_OBJ source;
    // A negative result ends the file; only a result of 1 has its position checked.
    for (int result; (result = parse_keso_record(file.get(), source)) >= 0;)
        if (result == 1)
            require_finite(double(source.position.x) + source.position.y + source.position.z,
                           "a source position");
    return 0;
}
