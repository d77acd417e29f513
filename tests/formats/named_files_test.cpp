// The name lists, program definitions, server lists and settings files that data files, settings
// and the command line name are read through the one opener: a FIFO, a device, a folder, a file
// over the limit of its kind or one that cannot be read is left unread at once and named with why
// (and with what named it), the defaults are kept, and a good one is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/list_file.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

namespace fs = std::filesystem;

TEST(NamedFiles, ListsAndProgramDefinitionsAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_formats_named_files");
    std::map<std::string, open_failure> listed;
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "list_", ".dat", TEXT_FILE, [&listed](const std::string& path) {
             EXPECT_FALSE(read_name_list(path, listed[path])) << path;
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the list waited";
        EXPECT_EQ(listed[r.path].why, r.file.why) << r.file.name;
    }
    open_failure failure;
    std::ofstream("good.dat") << "a\n%comment\nb\n";
    EXPECT_EQ(read_name_list("good.dat", failure), (std::vector<std::string>{"a", "b"}));
    std::map<std::string, std::string> said;

    directory_slot directory;
    set_directory(directory, scratch.path().string() + "/");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "program_", ".def", TEXT_FILE, [&](const std::string& path) {
             EXPECT_FALSE(
                 load_program_definition(directory, fs::path(path).filename().string(), "en", said[path]));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the program definition waited";
        EXPECT_EQ(said[r.path], r.file.why) << r.file.name;
    }
    EXPECT_EQ(program_count(), 0);
}

// The list of programs names the first that does not open with why; "programs.dat" itself that is
// refused gives why to the caller.
TEST(NamedFiles, TheProgramListNamesWhyAProgramDoesNotOpen) {
    const scratch_directory scratch("kvl_formats_named_programs");
    directory_slot directory;
    set_directory(directory, scratch.path().string() + "/");
    for (const unusable_file& file : make_unusable_files(scratch.path(), "program_", ".def", TEXT_FILE)) {
        std::ofstream("programs.dat") << file.name << "\n";
        const reading_as_nobody nobody(file.unreadable);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(read_programs_dat(directory, "en"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  directory.directory + "programs.dat: 1 record dropped of 1; the first: \"" + file.name +
                      "\" does not open: " + file.why + "\n");
    }
    fs::remove("programs.dat");
    mkfifo("programs.dat", 0644);
    std::string why;
    EXPECT_FALSE(read_programs_dat(directory, "en", &why));
    EXPECT_EQ(why, "it is a FIFO, not a file of text");
}

// The server list a controller's settings name: refused at once, named with the settings line that
// named it, and the controller left with no display machine.
TEST(NamedFiles, TheServerListIsReadOnlyFromARegularFileWithinTheLimit) {
    const scratch_directory scratch("kvl_formats_named_servers");
    std::map<std::string, std::string> said;
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "servers_", ".dat", TEXT_FILE, [&said](const std::string& path) {
             server_count = 3;
             EXPECT_FALSE(read_servers_dat(path, said[path]));
             EXPECT_EQ(server_count, 3) << "left as it was";
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the server list waited";
        EXPECT_EQ(said[r.path], r.file.why) << r.file.name;
    }
    // The settings are written as the reader of the unreadable file, who must be able to.
    fs::permissions(scratch.path(), fs::perms::all);
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "named_", ".dat", TEXT_FILE, [](const std::string& path) {
             fs::remove("kovalu.ini");
             std::ofstream("kovalu.ini")
                 << "[Network]\nNetworkMode=1\nControler=1\n\nServersDatFileName=" << path << "\n";
             EXPECT_TRUE(read_settings("kovalu.ini"));
             EXPECT_EQ(server_count, 0);
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the server list waited";
        EXPECT_EQ(r.printed, (scratch.path() / "kovalu.ini").string() +
                                 ":5: [Network] ServersDatFileName: Cannot open " + r.path + ": " +
                                 r.file.why + ": the controller has no display machine to drive\n");
    }
    global_settings = kvl_settings{};
}

// A settings file that is no regular file within the limit is named with why; every setting keeps
// its built-in value and the program goes on, as with a file that cannot be read. Named on the
// command line, the fallback is tried after it.
TEST(NamedFiles, TheSettingsFileIsReadOnlyFromARegularFileWithinTheLimit) {
    const scratch_directory scratch("kvl_formats_named_settings");
    computer_name = "testhost";
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "settings_", ".ini", SETTINGS_FILE, [](const std::string& path) {
             global_settings.sun.glare_size = 9;
             EXPECT_TRUE(read_settings(path));
             EXPECT_EQ(global_settings.sun.glare_size, kvl_settings{}.sun.glare_size) << path;
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the settings file waited";
        EXPECT_EQ(r.printed, "Cannot read the settings file " + r.path + ": " + r.file.why +
                                 "; every setting keeps its built-in value\n");
    }
    std::ofstream("kovalu.ini") << "[Sun]\nGlareSize=2\n";
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "given_", ".ini", SETTINGS_FILE, [](const std::string& path) {
             EXPECT_TRUE(read_settings(path));
             EXPECT_EQ(global_settings.sun.glare_size, 2) << path;
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the settings file waited";
        EXPECT_EQ(r.printed, "Cannot open the settings file \"" + r.path + "\": " + r.file.why +
                                 "; trying \"kovalu.ini\"\n");
    }
    // Found by its default name, a settings file that is refused is named too.
    mkfifo("kovalu_testhost.ini", 0644);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(read_settings(""));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open the settings file \"" +
                                                          (scratch.path() / "kovalu_testhost.ini").string() +
                                                          "\": it is a FIFO, not a settings file; trying "
                                                          "\"kovalu.ini\"\n");
    EXPECT_EQ(global_settings.sun.glare_size, 2);
    global_settings = kvl_settings{};
}

}  // namespace
