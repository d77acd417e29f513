// The data set's catalogues and maps are read through the one opener: a FIFO, a device, a folder, a
// file over the limit or one that cannot be read in the place of one is named at once with the
// reason, and the sky goes on as without the file.
#include <gtest/gtest.h>

#include <string>

#include "core/maser_source_records.h"
#include "deepsky/maser_sources.h"
#include "deepsky/milkyway_maps.h"
#include "deepsky/point_clouds.h"
#include "deepsky/star_catalogue.h"
#include "formats/paths.h"
#include "support/data_set_files.h"
#include "support/scratch_directory.h"

namespace {

TEST(DataSetFiles, CataloguesAndMapsAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_deepsky_data_set_files");
    directory_slot data;
    set_directory(data, "./");
    const std::string keso = make_path(data, "KESO.dat"), gaia = make_path(data, "Gaia_MW_intensity_map.dat"),
                      sdss = make_path(data, "SDSS_GAL.dat"),
                      hosts = make_path(data, "exoplanets_HIP_list.dat");
    const fixed_file_load loads[] = {
        {keso, CATALOGUE_FILE, [&] { load_keso_objects(data); },
         cannot_open(keso, "the maser sources are not shown"), true, [] { return keso_objects.empty(); }},
        {gaia, DATA_MAP_FILE, [&] { load_gaia_mw_map(data); },
         cannot_open(gaia, "the Milky Way of the intensity map is not shown"), true,
         [] { return !gaia_map.loaded; }},
        // A data set may leave the survey out.
        {sdss, BINARY_CATALOGUE_FILE, [&] { load_sdss_galaxies(data); },
         cannot_open(sdss, "the distant galaxies are not shown"), false, [] { return sdss_count == 0; }},
        {hosts, CATALOGUE_FILE, [&] { load_exoplanet_host_list(hosts); },
         cannot_open(hosts, "no catalogue star is marked as an exoplanet host"), true,
         [] { return exoplanet_hosts.empty(); }},
    };
    for (const fixed_file_load& load : loads) expect_refused_as_missing(load);
}

}  // namespace
