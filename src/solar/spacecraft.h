#pragma once
// Spacecraft: the definition files listed in "spacecraft.dat" of the spacecraft directory, each
// spacecraft with its tabulated trajectory about its origin body and its model in the shared model
// list; their scene objects and labels, their names per language and their step of the position
// update, which writes where they stand (core/spacecraft_positions.h).
#include <string>
#include <vector>

#include "core/vector.h"
#include "core/vector_map.h"
#include "formats/paths.h"
#include "solar/spacecraft_definition.h"
#include "solar/trajectory.h"

struct spacecraft {
    std::string key;            // also the scene-object key and the UI string key of its name
    kvl_trajectory trajectory;  // scene units about the origin body
    int model = -1;             // index into the model list, -1 when it failed
    int origin = ORIGIN_BARYCENTRE;
};

// Written while the data load, then read; the position update writes the positions.
extern vector_map<spacecraft> spacecraft_list;

// The definitions of "spacecraft.dat" (whole lines, a trailing CR removed, "%" lines comments); the
// position list sized to the table, also when the list is missing.
void load_spacecraft_list();
// False when the file cannot be opened, its name would leave the directory, or it defines no
// spacecraft.
bool load_spacecraft_definition(const directory_slot& directory, const std::string& file);
// The ".ppi" file into the spacecraft's trajectory with `count` index buckets; false when not loaded.
bool load_spacecraft_trajectory(spacecraft& craft, const std::string& path, int count);
// Whether spacecraft k's trajectory is loaded and has started at jd.
bool spacecraft_started(int k, double jd);
// The scene objects and labels of every spacecraft, in table order.
void add_spacecraft_labels();
// The last KEY and NAME of the definition's group `lang_id`; false unless the file opens and both
// are non-empty.
bool read_spacecraft_name(const directory_slot& directory, const std::string& file_name,
                          const std::string& lang_id, std::string& key, std::string& name);
// Sets the UI string of the key to the name read above, when there is one.
void load_spacecraft_names(const directory_slot& directory, const std::string& file_name,
                           const std::string& lang_id);

std::vector<std::string> spacecraft_keys();
int find_spacecraft_index(const std::string& key);
int spacecraft_count();
// The origin body's position plus the trajectory's point at jd, scene units; the origin outside the
// table.
vector3<double> get_spacecraft_position(int i, double jd);
void update_spacecraft_positions(double jd);
