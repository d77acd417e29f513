/*
 * Hands the input, written as saturn_rings.png, to load_ring_colors.
 */
#include "fuzz_input.h"
#include "solar/ring_textures.h"

KVL_FUZZ_PATH_TARGET("saturn_rings.png", load_ring_colors(path))
