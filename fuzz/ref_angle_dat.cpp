#include "deepsky/galactic_center.h"
#include "fuzz_input.h"

// The deflection the table gives is finite wherever it is asked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    deflection_table table;
    read_ref_angles(file.get(), table, "ref_angle.dat");
    for (double x : {table.min_x, table.max_x, 0.5 * (table.min_x + table.max_x), 1.0, 1e-3})
        if (x > 0) require_finite(lensing_profile(table, x), "a deflection");
    return 0;
}
