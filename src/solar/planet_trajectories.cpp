#include "solar/planet_trajectories.h"

#include "core/body_services.h"
#include "formats/paths.h"
#include "solar/ppi_file.h"

kvl_trajectory planet_trajectories[PLANET_COUNT];

void load_planet_trajectories() {
    for (int i = 0; i < PLANET_COUNT; ++i)
        load_ppi_file(make_path(directories[DIR_DATA], planet_trajectory_files[i]), planet_trajectories[i]);
    solar_body_services.trajectory_point = planet_trajectory_point;
}

bool planet_trajectory_point(int i, double jd, vector3<double>& point) {
    if (i < 0 || i >= PLANET_COUNT) return false;
    return trajectory_point_at(planet_trajectories[i], jd, point);
}
