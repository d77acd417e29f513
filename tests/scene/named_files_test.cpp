// The location files that a program names, and "base.cfg", are read through the one opener: a FIFO,
// a device, a folder, a file over the limit of a file of text or one that cannot be read is named at
// once and left unread; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <string>

#include "scene/base_orientation.h"
#include "scene/camera_orientations.h"
#include "scene/locations.h"
#include "support/data_set_files.h"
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

// The file is optional: without it the base orientation is the identity.
TEST(NamedFiles, TheBaseOrientationIsReadOnlyFromARegularFileWithinTheLimit) {
    const scratch_directory scratch("kvl_scene_base_cfg");
    expect_refused_as_missing({base_cfg_name, TEXT_FILE,
                               [] {
                                   base_orientation = {0, 1, 0, 0};
                                   read_and_post_base_orientation();
                               },
                               cannot_open(base_cfg_name, "the base orientation stays the identity"), false,
                               [] {
                                   return get_base_orientation() == quaternion<double>{1, 0, 0, 0};
                               }});
}

}  // namespace
