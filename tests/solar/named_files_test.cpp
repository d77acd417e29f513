// The spacecraft definitions that the spacecraft list names, and the trajectories that they name,
// are read through the one opener: a FIFO, a device, a folder, a file over the limit of its kind or
// one that cannot be read is named at once and left unread; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/paths.h"
#include "solar/ppi_file.h"
#include "solar/spacecraft.h"
#include "solar/trajectory.h"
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

}  // namespace
