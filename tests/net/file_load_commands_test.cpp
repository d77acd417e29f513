/*
 * Tests that the commands loading a place file or an asterism file by name fill their tables from
 * the data directory, and that only a controller queues a snapshot of the result. Each test points
 * the data directory at a fixtures folder, runs a load through exec_command, then checks the
 * tables and the bytes drained with take_send_queue. SetUp registers the net handlers, empties
 * both tables and drains the queue; TearDown also puts back the data directory saved when the
 * fixture was built, so no test sees another's state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/archive.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/paths.h"
#include "formats/send_queue.h"
#include "guides/asterisms.h"
#include "guides/places.h"
#include "net/guide_snapshots.h"
#include "net/net_command_handlers.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "support/machine_role.h"

namespace {

using bytes = std::vector<uint8_t>;

// Builds the bytes a load should queue by running the snapshot writer on a fresh archive; a writer
// that fails yields an empty vector, which matches an empty send queue.
bytes written(bool (*write)(kvl_archive&)) {
    kvl_archive record;
    if (!write(record)) return {};
    return archive_copy_bytes(record);
}

// The place and asterism fixtures of the guides, loaded by name from their directories.
class FileLoadCommands : public testing::Test {
  protected:
    void SetUp() override {
        register_net_command_handlers();
        empty_tables();
        // Drains whatever an earlier test left queued, so each comparison sees only this test's
        // records.
        take_send_queue();
    }
    void TearDown() override {
        // saved_data_ was copied by its member initializer before SetUp ran, so this restores the
        // directory each test changes with use_data_directory.
        directories[DIR_DATA] = saved_data_;
        empty_tables();
        take_send_queue();
    }
    static void empty_tables() {
        // Both tables are cleared while holding scene_lock.
        const std::lock_guard lock(scene_lock());
        replace_place_table({});
        asterism_map.clear();
    }
    static void use_data_directory(const char* folder) {
        set_directory(directories[DIR_DATA], std::string(KVL_FIXTURES_DIR) + "/" + folder);
    }

    seam_guard<command_handler_tables> handlers_{command_handlers};
    directory_slot saved_data_ = directories[DIR_DATA];
};

// A controller queues the snapshot of what the load left, also when the file did not open; a name
// that would leave the data directory reads nothing and queues nothing.
TEST_F(FileLoadCommands, AControllerQueuesWhatItLoaded) {
    // The controller role holds until the end of this test.
    const scoped_machine_role controller(machine_role::controller);
    const struct row {
        int command;
        const char* folder;
        std::vector<const char*> outside;
        const char* file;
        const char* missing;
        std::size_t (*entries)();
        bool (*loaded)();
        bool (*write)(kvl_archive&);
    } rows[] = {
        {COMMAND_LOAD_PLACE_FILE,
         "guides",
         {"../guides/places_edge_cases.dat", "/etc/passwd", ""},
         "places_edge_cases.dat",
         "missing.dat",
         [] { return place_table_copy().size(); },
         [] { return place_table_copy().count("PLNT_MARS") == 1; },
         write_places_record},
        {COMMAND_LOAD_ASTERISM_FILE,
         "asterisms",
         {"../asterisms/two_members.json", "/etc/two_members.json", ""},
         "two_members.json",
         "missing.json",
         [] { return asterism_map.size(); },
         [] { return !asterism_map.empty(); },
         write_asterisms_record},
    };
    // For each file kind: refused names first, then a real load, then a missing file.
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        use_data_directory(r.folder);
        // A parent-relative path, an absolute path and the empty name must each queue nothing.
        for (const char* bad : r.outside) {
            exec_command(r.command, std::string(bad));
            EXPECT_TRUE(take_send_queue().empty()) << bad;
        }
        // The refused names also read nothing into the table.
        EXPECT_EQ(r.entries(), 0u);

        exec_command(r.command, std::string(r.file));
        EXPECT_TRUE(r.loaded());
        EXPECT_EQ(take_send_queue(), written(r.write));
        // A missing file changes nothing, yet a snapshot is still queued, so it equals the one
        // written after the good load.
        exec_command(r.command, std::string(r.missing));
        EXPECT_EQ(take_send_queue(), written(r.write));
    }
}

// A name that does not open, or that would leave the data directory, gets one line with its bytes
// that are no text escaped.
TEST_F(FileLoadCommands, APlaceFileThatDoesNotLoadIsNamedSafely) {
    use_data_directory("guides");
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"no\xFFsuch\x1B.dat",
         "no\\xFFsuch\\x1B.dat: the name is no UTF-8 text: its named places are not shown\n"},
        {"../\xFE.dat", "../\\xFE.dat: refused: a place file is read from the data directory only\n"},
    };
    for (const auto& c : cases) {
        // Stderr is captured per case so each case's output is counted alone.
        testing::internal::CaptureStderr();
        exec_command(COMMAND_LOAD_PLACE_FILE, std::string(c.name));
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
        // The raw bytes 0xFF, 0xFE and 0x1B must not reach stderr, only their escaped forms.
        EXPECT_EQ(printed.find_first_of("\xFF\xFE\x1B"), std::string::npos) << printed;
        // Exactly one newline means exactly one line was printed.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

// Stand-alone and on a display machine the loads change the tables and queue nothing.
TEST_F(FileLoadCommands, OnlyAControllerQueues) {
    for (const machine_role role : {machine_role::stand_alone, machine_role::display_machine}) {
        const scoped_machine_role scoped(role);
        // Emptied for each role so the second role's checks cannot pass on the first role's load.
        empty_tables();
        use_data_directory("guides");
        exec_command(COMMAND_LOAD_PLACE_FILE, std::string("places_edge_cases.dat"));
        use_data_directory("asterisms");
        exec_command(COMMAND_LOAD_ASTERISM_FILE, std::string("two_members.json"));
        EXPECT_FALSE(place_table_copy().empty());
        EXPECT_FALSE(asterism_map.empty());
        // The tables were filled, yet nothing was queued in either role.
        EXPECT_TRUE(take_send_queue().empty());
    }
}

}  // namespace
