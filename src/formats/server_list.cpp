#include "formats/server_list.h"

#include <cstdio>
#include <sstream>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/number_reader.h"
#include "formats/printable_text.h"

std::array<server_entry, SERVER_LIST_SIZE> server_list;
int server_count = 0;

namespace {

// The whole word is a port number, 1 to 65535.
bool parse_port(const std::string& word, int& port) {
    int value = 0;
    if (!read_whole_number(word, value) || value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// What is wrong with a line that is not blank; "" when it is a server.
std::string parse_server_line(const std::string& line, server_entry& entry) {
    std::istringstream words(line);
    std::string port, extra;
    words >> entry.host >> port >> extra;
    const std::string shown = '"' + printable_text(line, 80) + '"';
    if (port.empty()) return shown + " is one word";
    if (!extra.empty()) return shown + " holds more than a host and a port";
    if (entry.host.size() > SERVER_HOST_MAX)
        return "a host name longer than " + std::to_string(SERVER_HOST_MAX) + " characters";
    if (!parse_port(port, entry.port))
        return "the port \"" + printable_text(port, 20) + "\" is not a number in 1..65535";
    return "";
}

// The line of an entry already listed with the same host (case aside, as host names go) and port;
// 0 when none is.
int listed_on(const server_entry& entry, const std::array<int, SERVER_LIST_SIZE>& lines) {
    for (int i = 0; i < server_count; ++i)
        if (server_list[size_t(i)].port == entry.port &&
            equal_ignoring_case(server_list[size_t(i)].host, entry.host))
            return lines[size_t(i)];
    return 0;
}

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t\r\v\f") == std::string::npos;
}

}  // namespace

bool read_servers_dat(std::string_view file_name, std::string& why) {
    const unique_file stream(open_named_file(std::string(file_name), TEXT_FILE, why));
    if (!stream) return false;
    server_count = 0;
    line_problems problems(file_name);
    std::array<int, SERVER_LIST_SIZE> lines{};  // of each entry
    std::string line;
    // Says so when the list ends inside a line.
    const key_data_file_scope cut{std::string(file_name)};
    for (int number = 1; read_text_line(stream.get(), line); ++number) {
        if (blank(line)) continue;
        if (server_count == SERVER_LIST_SIZE) {
            problems.add(number, "more than " + std::to_string(SERVER_LIST_SIZE) +
                                     " display machines; this line and those after it are left out");
            break;
        }
        server_entry entry;
        const std::string wrong = parse_server_line(line, entry);
        if (!wrong.empty()) {
            problems.add(number, wrong + "; expected \"host port\", the line is left out");
        } else if (const int first = listed_on(entry, lines)) {
            // A second connection to one machine would take it over from the first.
            problems.add(number,
                         "the same machine as line " + std::to_string(first) + "; the line is left out");
        } else {
            lines[size_t(server_count)] = number;
            server_list[size_t(server_count++)] = entry;
        }
    }
    problems.finish();
    return true;
}
