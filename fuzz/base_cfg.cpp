/*
 * Runs read_base_cfg on a stream of the fuzz input, opened in mode "rt".
 */
#include "fuzz_input.h"
#include "scene/base_orientation.h"

KVL_FUZZ_STREAM_TARGET("rt", read_base_cfg(stream))
