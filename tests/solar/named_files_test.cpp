// The spacecraft definitions that the spacecraft list names, the trajectories that they name, and
// the data set's satellite list and ring profile are read through the one opener: a FIFO, a device,
// a folder, a file over the limit of its kind or one that cannot be read is named at once and left
// unread; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "formats/paths.h"
#include "formats/settings_file.h"
#include "solar/planet_trajectories.h"
#include "solar/ppi_file.h"
#include "solar/ring_textures.h"
#include "solar/satellites.h"
#include "solar/spacecraft.h"
#include "solar/sun.h"
#include "solar/trajectory.h"
#include "support/data_set_files.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, TrajectoriesAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_solar_named_trajectories");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".ppi", TRAJECTORY_FILE, [](const std::string& path) {
             kvl_trajectory trajectory;
             EXPECT_FALSE(load_ppi_file(path, trajectory));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the trajectory waited";
        EXPECT_EQ(r.printed, "Cannot open " + r.path + ": " + r.file.why + ": its trajectory is not read\n");
    }
}

TEST(NamedFiles, SpacecraftDefinitionsAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_solar_named_spacecraft");
    directory_slot directory;
    set_directory(directory, scratch.path().string() + "/");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".dat", TEXT_FILE, [&directory](const std::string& path) {
             EXPECT_FALSE(
                 load_spacecraft_definition(directory, std::filesystem::path(path).filename().string()));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the definition waited";
        EXPECT_EQ(r.printed, "Cannot open " + r.path + ": " + r.file.why + ": the spacecraft is not shown\n");
    }
}

// Without the satellite list no moon is shown; without the ring profile the rings draw even.
TEST(NamedFiles, TheSatelliteListAndRingProfileAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_solar_data_set_files");
    directory_slot data;
    set_directory(data, "./");
    const std::string list = make_path(data, "satellites.dat"),
                      rings = make_path(data, "saturn_ring_tau.dat");
    bool listed = false;
    std::array<float, RING_TEXELS> tau{};
    const auto ring_line = [&rings](const std::string& why) {
        const std::string source =
            why == "No such file or directory" ? "; " + directory_source(DIR_DATA) : "";
        return rings + ": cannot be opened (" + why + ")" + source +
               ": Saturn's rings are drawn with an even optical depth\n";
    };
    const fixed_file_load loads[] = {
        {list, CATALOGUE_FILE, [&] { listed = load_satellites(data); },
         cannot_open(list, "no moon is shown, the Moon included"), true,
         [&] { return !listed && satellites.size() == 0; }},
        {rings, DATA_MAP_FILE,
         [&] {
             tau.fill(0);
             tau[2047] = 1;
             load_ring_tau(rings, tau);
         },
         ring_line, true, [&] { return tau[0] > 0 && tau[0] == tau[2047]; }},
    };
    for (const fixed_file_load& load : loads) expect_refused_as_missing(load);
}

// The Sun's and the planets' trajectories are named when they are missing too, and a refused one
// with what the show lacks without it, as a missing one.
TEST(NamedFiles, TheSunAndPlanetTrajectoriesAreNamedWithWhatTheyLeaveOut) {
    const scratch_directory scratch("kvl_solar_named_sun_and_planets");
    const directory_slot saved = directories[DIR_DATA];
    set_directory(directories[DIR_DATA], "./");
    const std::string mars = make_path(directories[DIR_DATA], planet_trajectory_files[3]);
    const fixed_file_load loads[] = {
        {"./Sun.ppi", TRAJECTORY_FILE, [] { load_sun_trajectory("./Sun.ppi"); },
         cannot_open("./Sun.ppi", "the Sun stays at the barycentre"), true,
         [] { return !sun_trajectory.loaded; }},
        {mars, TRAJECTORY_FILE, [] { load_planet_trajectories(); },
         cannot_open(mars, "the planet's positions are computed without it"), true,
         [] { return !planet_trajectories[3].loaded; }, true},
    };
    for (const fixed_file_load& load : loads) expect_refused_as_missing(load);
    directories[DIR_DATA] = saved;
}

}  // namespace
