#include "fuzz_input.h"
#include "solar/small_objects.h"

// The records as load_small_objects reads them, without the scene objects it registers for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    for (key_data record = read_key_data(file.get()); !record.key.empty(); record = read_key_data(file.get())) {
        small_object body;
        parse_small_object(record, body);
    }
    return 0;
}
