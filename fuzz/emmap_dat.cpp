#include "fuzz_input.h"
#include "surface/emission_map.h"

// A table that loads gives finite light along rays from inside, through and above it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    emmap_table table;
    if (!read_emmap(write_scratch_file("emmap.dat", data, size), table)) return 0;
    const double r = table.r_min + 0.5 * (table.r_max - table.r_min);
    const vector3<double> sun{0.6, 0, 0.8};
    for (const vector3<double>& dir :
         {vector3<double>{0, 0, 1}, vector3<double>{1, 0, 0}, vector3<double>{0, 0, -1}})
        for (double at : {r, table.r_max * 1.5, table.r_min * 0.5}) {
            const vector3<float> light = calc_emmap_scattering(table, {0, 0, at}, dir, sun);
            require_finite(double(light.x) + light.y + light.z, "second-order light");
        }
    return 0;
}
