/*
 * Reads key-data records from a text stream until one comes back with an empty key.
 */
#include "formats/key_data.h"
#include "fuzz_input.h"

KVL_FUZZ_STREAM_TARGET("rt", while (!read_key_data(stream).key.empty()){})
