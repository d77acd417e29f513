#pragma once
// The catalogue of nearby galaxies ("NBG.dat"): one record per galaxy with its atlas picture, its
// physical radius and its scene position, each registered as a scene object of kind 13 with a name
// label. Loaded once at start-up on the main thread, then only read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/vector.h"
#include "formats/paths.h"

struct nearby_galaxy2 {
    std::string name;      // the record key: the label's name and the UI key of the shown name
    char catalogue = '*';  // 'N' NGC, 'U' UGC, 'P' PGC, 'T' Tully, '*' none
    int32_t number = 0;
    float ra = 0, dec = 0;   // degrees, J2000
    float distance = 0;      // parsecs
    bool has_model = false;  // drawn as the computed glow
    int8_t hubble_type = 0;
    bool barred = false;
    int32_t image_class = 0;  // atlas cell 0..7
    float size_arcmin = 0;    // apparent diameter
    float extra = 0;
    uint8_t group = 0;  // 11: a member of the Virgo cluster
    float radius = 0;   // parsecs
    vector3<float> position;
    vector3<float> axis_right, axis_up;  // billboard axes of the frame, when the view asks for them
    int32_t object_index = -1;
};

inline constexpr uint8_t VIRGO_CLUSTER_GROUP = 11;

extern std::vector<nearby_galaxy2> nearby_galaxies;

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

vector3<float> nearby_galaxy_position(int galaxy);
// The radius (parsecs), 0 outside the table: the scene model views a galaxy from 30 radii and sizes
// its entry 0.3 radii.
double nearby_galaxy_size(int galaxy);
void set_galaxy_axes(int galaxy, const vector3<float>& right, const vector3<float>& up);
void rebuild_galaxy_name_labels();
