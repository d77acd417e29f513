// The selection files that a program names are read through the one opener: a FIFO, a device, a
// folder, a file over the limit of a file of text or one that cannot be read is named at once and
// offers nothing; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <string>

#include "script/selection_files.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, SelectionFilesAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_script_named_files");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".dat", TEXT_FILE,
                             [](const std::string& path) { EXPECT_FALSE(read_selection_file_path(path)); })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the selection file waited";
        EXPECT_EQ(r.printed, "Cannot open " + r.path + ": " + r.file.why +
                                 ": its objects are not offered for selection\n");
    }
}

}  // namespace
