/*
 * Loads the input as locations.json after start_location_files, then clears the UI strings.
 */
#include "fuzz_input.h"
#include "gfx/ui_strings.h"
#include "scene/locations.h"

KVL_FUZZ_PATH_TARGET("locations.json", start_location_files(); load_location_file(path, "en");
                     clear_ui_strings())
