// Writes the second-order scattering table "emmap.dat" for the Earth of the planet table.
// usage: make_emmap OUT
#include <cstdio>

#include "core/planet_tables.h"
#include "surface/emission_map_source.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_emmap OUT\n");
        return 2;
    }
    const double radius_m = planet_rows[2].radius * 1000;
    if (!write_emmap(argv[1], build_emmap_table(radius_m, emmap_grid{}))) {
        std::fprintf(stderr, "make_emmap: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
