#pragma once
// The refresh after a program or language change (and COMMAND_REFRESH): what reads the selection,
// the names and the strings is made again.

// Selection flags, star names, the name labels of minor bodies, clusters and galaxies, the objects of
// the attached subtitles and the minor-body orbits, in that order.
void rebuild_lists_and_orbits();
