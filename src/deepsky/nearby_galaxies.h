#pragma once
// The catalogue of nearby galaxies ("NBG.dat") read into their records (core/nearby_galaxy_records.h):
// one record per galaxy with its atlas picture, its physical radius and its scene position, each
// registered as a scene object of kind 13 with a name label. Loaded once at start-up on the main
// thread, then only read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/nearby_galaxy_records.h"
#include "core/vector.h"
#include "formats/paths.h"

inline constexpr uint8_t VIRGO_CLUSTER_GROUP = 11;

// The atlas cell of a type code, before the three galaxies that have cells of their own.
int galaxy_image_class(int type_code);
// 1 record filled, 0 skipped (wrong count of values, a value that does not convert or is out of
// range, a catalogue letter without a key form), -1 end of file.
int read_nbg_record(FILE* file, nearby_galaxy2& record);
// The scene-object key: from the catalogue letter and number, the table index for '*'.
std::string nearby_galaxy_key(const nearby_galaxy2& galaxy, int index);
// Every record of the file appended, each with its scene object.
void read_nearby_galaxies(FILE* file);
void load_nearby_galaxies(const directory_slot& data);

void set_galaxy_axes(int galaxy, const vector3<float>& right, const vector3<float>& up);
void rebuild_galaxy_name_labels();
