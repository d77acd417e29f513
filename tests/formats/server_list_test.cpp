#include "formats/server_list.h"

#include <gtest/gtest.h>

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

TEST(ReadServersDat, Table) {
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
    } cases[] = {
        {fixture_path("servers_two.dat"), {{"alpha.local", 50004}, {"beta.local", 50005}}},
        {fixture_path("servers_split.dat"), {{"alpha", 50004}, {"beta", 50005}, {"gamma", 50006}}},
        {fixture_path("servers_bad_port.dat"), {{"alpha", 50004}}},
        {fixture_path("servers_empty.dat"), {}},
        {write_temp_file("servers_60.dat", sixty), first_fifty},
        {write_temp_file("servers_long.dat", "a 1\n" + long_host + " 2\nb 3\n"), {{"a", 1}}},
        {write_temp_file("servers_longest.dat", longest_host + " 2\n"), {{longest_host, 2}}},
        {write_temp_file("servers_range.dat", "a 65535\nb 70000\nc 3\n"), {{"a", 65535}}},
        {write_temp_file("servers_zero.dat", "a 0\n"), {}},
        {write_temp_file("servers_glued.dat", "a 80b 81\nhost-without-port"), {{"a", 80}, {"b", 81}}},
    };
    for (const Case& c : cases) {
        server_count = 7;
        ASSERT_TRUE(read_servers_dat(c.path)) << c.path;
        EXPECT_EQ(listed_servers(), c.expected) << c.path;
    }
}

TEST(ReadServersDat, MissingFileIsReported) {
    server_count = 0;
    EXPECT_FALSE(read_servers_dat(testing::TempDir() + "no_such_servers.dat"));
    EXPECT_EQ(server_count, 0);
}

}  // namespace
