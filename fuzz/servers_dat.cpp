#include "formats/server_list.h"
#include "fuzz_input.h"

KVL_FUZZ_PATH_TARGET("servers.dat", read_servers_dat(path))
