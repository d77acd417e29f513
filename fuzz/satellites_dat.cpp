#include "fuzz_input.h"
#include "solar/satellite_file.h"
#include "solar/satellites.h"

// The records as load_satellites reads them, without the scene objects it registers for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    satellite record;
    while (parse_satellites(record, file.get())) {
    }
    return 0;
}
