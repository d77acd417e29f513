#include "app/base_orientation.h"
#include "fuzz_input.h"

KVL_FUZZ_STREAM_TARGET("rt", read_base_cfg(stream))
