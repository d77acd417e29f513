#include "solar/planet_trajectories.h"

#include "formats/paths.h"
#include "solar/ppi_file.h"

kvl_trajectory planet_trajectories[PLANET_COUNT];

void load_planet_trajectories() {
    for (int i = 0; i < PLANET_COUNT; ++i) {
        const std::string path = make_path(directories[DIR_DATA], planet_trajectory_files[i]);
        // The default data set has no Pluto file by design: Pluto takes the branch without one.
        load_ppi_file(path, planet_trajectories[i], "the planet's positions are computed without it",
                      i == PLUTO_INDEX);
    }
}

bool planet_trajectory_point(int i, double jd, vector3<double>& point) {
    if (i < 0 || i >= PLANET_COUNT) return false;
    return trajectory_point_at(planet_trajectories[i], jd, point);
}
