#include "formats/server_list.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_servers_dat(write_scratch_file("servers.dat", data, size));
    return 0;
}
