#include "formats/list_file.h"
#include "fuzz_input.h"

KVL_FUZZ_PATH_TARGET("programs.dat", read_name_list(path))
