/*
 * Hands the input, opened as a text stream, to load_small_object_models.
 */
#include "fuzz_input.h"
#include "solar/small_objects.h"

KVL_FUZZ_STREAM_TARGET("rt", load_small_object_models(stream))
