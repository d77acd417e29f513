#pragma once
// What the size-comparison charts read of the planets and their rings, in the charts' own terms.
#include "solar/size_charts.h"

// False for an index outside the planet table.
bool chart_planet_record(int index, chart_planet& out);
unsigned chart_earth_cloud_texture();
