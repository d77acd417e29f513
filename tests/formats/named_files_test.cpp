// The name lists and program definitions that data files name are read through the one opener: a
// FIFO, a device, a folder, a file over the limit of a file of text or one that cannot be read is
// left unread at once, and a good one is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/list_file.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, ListsAndProgramDefinitionsAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_formats_named_files");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "list_", ".dat", TEXT_FILE,
                             [](const std::string& path) { EXPECT_FALSE(read_name_list(path)) << path; }))
        EXPECT_TRUE(r.at_once) << r.file.name << ": the list waited";
    std::ofstream("good.dat") << "a\n%comment\nb\n";
    EXPECT_EQ(read_name_list("good.dat"), (std::vector<std::string>{"a", "b"}));

    directory_slot directory;
    set_directory(directory, scratch.path().string() + "/");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "program_", ".def", TEXT_FILE, [&](const std::string& path) {
             EXPECT_FALSE(
                 load_program_definition(directory, std::filesystem::path(path).filename().string(), "en"));
         }))
        EXPECT_TRUE(r.at_once) << r.file.name << ": the program definition waited";
    EXPECT_EQ(program_count(), 0);
}

}  // namespace
