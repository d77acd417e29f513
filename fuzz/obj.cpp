/*
 * Loads the input as an OBJ file into a mesh that is then dropped.
 */
#include "fuzz_input.h"
#include "gfx/obj_file.h"

KVL_FUZZ_PATH_TARGET("input.obj", model_mesh mesh; load_obj_file(path, mesh))
