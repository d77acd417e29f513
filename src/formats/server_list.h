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

// False when the file does not open or is refused (open_named_file, TEXT_FILE), with `why` saying
// why. One "host port" per line, the port a number in 1..65535 and the host at most SERVER_HOST_MAX
// characters; blank lines are passed over. Any other line is named on stderr with the file and its
// line number and left out, and the lines after it are read on; so is the first line past
// SERVER_LIST_SIZE servers, where reading stops.
bool read_servers_dat(std::string_view file_name, std::string& why);
