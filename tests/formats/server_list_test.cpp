#include "formats/server_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

struct expected_server {
    std::string host;
    int port;
};

std::vector<expected_server> listed_servers() {
    std::vector<expected_server> servers;
    for (int i = 0; i < server_count; ++i)
        servers.push_back({server_list[size_t(i)].host, server_list[size_t(i)].port});
    return servers;
}

bool operator==(const expected_server& a, const expected_server& b) {
    return a.host == b.host && a.port == b.port;
}

// The line numbers that stderr names for `file` ("<file>:<n>: ...").
std::vector<int> named_lines(const std::string& log, const std::string& file) {
    std::vector<int> lines;
    const std::string start = file + ":";
    for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1))
        if (std::isdigit(static_cast<unsigned char>(log[at + start.size()])))
            lines.push_back(std::atoi(log.c_str() + at + start.size()));
    return lines;
}

// Each line that is not "host port" is named with its number and left out; the lines around it are
// served. Blank lines are passed over without a word.
TEST(ReadServersDat, Table) {
    const scratch_directory scratch("kvl_server_lists");
    std::string sixty;
    std::vector<expected_server> first_fifty;
    for (int i = 0; i < 60; ++i) {
        sixty += "display" + std::to_string(i) + " " + std::to_string(50000 + i) + "\n";
        if (i < SERVER_LIST_SIZE) first_fifty.push_back({"display" + std::to_string(i), 50000 + i});
    }
    const std::string long_host(SERVER_HOST_MAX + 1, 'h');
    const std::string longest_host(SERVER_HOST_MAX, 'h');
    struct Case {
        std::string path;
        std::vector<expected_server> expected;
        std::vector<int> named;
        std::string says = "";  // in the log
    } cases[] = {
        {fixture_path("servers_two.dat"), {{"alpha.local", 50004}, {"beta.local", 50005}}, {}},
        // Host and port on lines of their own, a third word: each line is named, the first three of
        // them with their numbers.
        {fixture_path("servers_split.dat"), {}, {1, 2, 3}},
        {fixture_path("servers_bad_port.dat"), {{"alpha", 50004}, {"gamma", 50006}}, {2}},
        {fixture_path("servers_empty.dat"), {}, {}},
        {write_file_in(scratch.path(), "servers_60.dat", sixty), first_fifty, {51}},
        {write_file_in(scratch.path(), "servers_long.dat", "a 1\n" + long_host + " 2\nb 3\n"),
         {{"a", 1}, {"b", 3}},
         {2}},
        {write_file_in(scratch.path(), "servers_longest.dat", longest_host + " 2\n"),
         {{longest_host, 2}},
         {}},
        {write_file_in(scratch.path(), "servers_range.dat", "a 65535\nb 70000\nc 3\n"),
         {{"a", 65535}, {"c", 3}},
         {2}},
        {write_file_in(scratch.path(), "servers_zero.dat", "a 0\n"), {}, {1}},
        // The last line without its line end: the list may be cut short.
        {write_file_in(scratch.path(), "servers_glued.dat", "a 80b 81\nhost-without-port"),
         {},
         {1, 2},
         ": ends inside a line (its last line has no line end): it may be cut short"},
        {write_file_in(scratch.path(), "servers_first_bad.dat",
                       "127.0.0.1 99999\nlive 50004\n\n  \nhost-only\n"),
         {{"live", 50004}},
         {1, 5}},
        {write_file_in(scratch.path(), "servers_spacing.dat", " a\t80 \r\nb -5\nc +81\nd 8O\n"),
         {{"a", 80}, {"c", 81}},
         {2, 4}},
        // A host and port named again, in any case: a second connection would take the machine over
        // from the first.
        {write_file_in(scratch.path(), "servers_twice.dat", "a 80\nA 80\na 81\nb 80\na +80\n"),
         {{"a", 80}, {"a", 81}, {"b", 80}},
         {2, 5},
         ":5: the same machine as line 1; the line is left out"},
    };
    for (const Case& c : cases) {
        server_count = 7;
        testing::internal::CaptureStderr();
        std::string why;
        const bool opened = read_servers_dat(c.path, why);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened) << c.path;
        EXPECT_EQ(listed_servers(), c.expected) << c.path;
        EXPECT_EQ(named_lines(log, c.path), c.named) << c.path << "\n" << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.path << "\n" << log;
    }
}

TEST(ReadServersDat, MissingFileIsReported) {
    server_count = 0;
    std::string why;
    const scratch_directory scratch("kvl_no_server_list");
    EXPECT_FALSE(read_servers_dat((scratch.path() / "no_such_servers.dat").string(), why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_EQ(server_count, 0);
}

}  // namespace
