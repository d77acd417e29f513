#pragma once
// The display machines a controller drives: "host port" pairs read from the server list file.
// Written once at start-up, before the network threads exist; read-only afterwards.
#include <array>
#include <string>
#include <string_view>

inline constexpr int SERVER_LIST_SIZE = 50;
inline constexpr size_t SERVER_HOST_MAX = 259;

struct server_entry {
    std::string host;
    int port = 0;
};

extern std::array<server_entry, SERVER_LIST_SIZE> server_list;
extern int server_count;  // the first server_count entries are valid

// False when the file cannot be opened. Pairs are read until one fails: a port that is not a
// number in 1..65535, a host longer than SERVER_HOST_MAX, or a host without a port ends the list.
// Line ends are only white space, so a third token on a line is the next host.
bool read_servers_dat(std::string_view file_name);
