#include "formats/server_list.h"

#include <cctype>
#include <cstdio>

#include "formats/file_open.h"

std::array<server_entry, SERVER_LIST_SIZE> server_list;
int server_count = 0;

namespace {

int skip_blanks(FILE* stream) {
    int c;
    do c = std::fgetc(stream);
    while (c != EOF && std::isspace(c));
    return c;
}

bool read_host(FILE* stream, std::string& host) {
    host.clear();
    int c = skip_blanks(stream);
    while (c != EOF && !std::isspace(c)) {
        if (host.size() == SERVER_HOST_MAX) return false;
        host += char(c);
        c = std::fgetc(stream);
    }
    return !host.empty();
}

// "%d" with the valid port range: the digits stop at the first other character, which stays in
// the stream as the start of the next host.
bool read_port(FILE* stream, int& port) {
    int c = skip_blanks(stream);
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = std::fgetc(stream);
    if (c == EOF || !std::isdigit(c)) return false;
    long value = 0;
    while (c != EOF && std::isdigit(c)) {
        if (value <= 65535) value = value * 10 + (c - '0');
        c = std::fgetc(stream);
    }
    if (c != EOF) std::ungetc(c, stream);
    if (negative || value < 1 || value > 65535) return false;
    port = int(value);
    return true;
}

}  // namespace

bool read_servers_dat(std::string_view file_name) {
    FILE* stream = fopen_utf8(std::string(file_name).c_str(), "rt");
    if (!stream) return false;
    server_count = 0;
    server_entry entry;
    while (server_count < SERVER_LIST_SIZE && read_host(stream, entry.host) && read_port(stream, entry.port))
        server_list[size_t(server_count++)] = entry;
    std::fclose(stream);
    return true;
}
