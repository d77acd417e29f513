// The data set's emission table, topography and eclipse settings are read through the one opener: a
// FIFO, a device, a folder, a file over the limit or one that cannot be read in the place of one is
// named at once with the reason, and the sky goes on as without the file.
#include <gtest/gtest.h>

#include <string>

#include "support/data_set_files.h"
#include "support/scratch_directory.h"
#include "surface/eclipse_settings.h"
#include "surface/emission_map.h"
#include "surface/topography.h"

namespace {

TEST(DataSetFiles, SurfaceFilesAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_surface_data_set_files");
    TopoSphere sphere;
    bool topography_loaded = false;
    const fixed_file_load loads[] = {
        {"./emmap.dat", DATA_MAP_FILE, [] { load_emmap("./emmap.dat"); },
         cannot_open("./emmap.dat", "the Earth's sky lacks its twice-scattered light"), true,
         [] { return !emission_map.loaded; }},
        // A body may have no topography.
        {"./moon_topo.dat", DATA_MAP_FILE,
         [&] { topography_loaded = load_topo_sphere(sphere, "./moon_topo.dat"); },
         cannot_open("./moon_topo.dat", "the body is drawn without its relief"), false,
         [&] { return !topography_loaded && sphere.patches.empty(); }},
        {"./eclipse_settings.json", TEXT_FILE, [] { load_eclipse_settings("./eclipse_settings.json"); },
         cannot_open("./eclipse_settings.json", "no eclipse shadow is drawn"), true, nullptr},
    };
    for (const fixed_file_load& load : loads) expect_refused_as_missing(load);
}

}  // namespace
