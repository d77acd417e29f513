/*
 * Writes the input as servers.dat and reads it as the server list; the failure reason is
 * discarded.
 */
#include "formats/server_list.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("servers.dat", data, size);
    std::string why;
    read_servers_dat(path, why);
    return 0;
}
