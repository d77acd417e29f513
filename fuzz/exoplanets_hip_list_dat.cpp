/*
 * Runs load_exoplanet_hosts on the fuzz input saved under that file name.
 */
#include "deepsky/star_catalogue.h"
#include "fuzz_input.h"

KVL_FUZZ_PATH_TARGET("exoplanets_HIP_list.dat", load_exoplanet_hosts(path))
