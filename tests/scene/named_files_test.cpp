// The location files that a program names are read through the one opener: a FIFO, a device, a
// folder, a file over the limit of a file of text or one that cannot be read is named at once and
// its landing sites are missing; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <string>

#include "scene/locations.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, LocationFilesAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_scene_named_files");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".json", TEXT_FILE,
                             [](const std::string& path) { load_location_file(path, "en"); })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the location file waited";
        EXPECT_EQ(r.printed,
                  r.path + ": cannot be opened (" + r.file.why + "): its landing sites are missing\n");
    }
}

}  // namespace
