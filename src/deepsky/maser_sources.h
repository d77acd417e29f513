#pragma once
// The maser sources of the astrometry catalogue: their catalogue read into their records
// (core/maser_source_records.h), their scene objects and marker sprites.
#include <cstdio>
#include <string>
#include <vector>

#include "core/maser_source_records.h"
#include "formats/paths.h"

inline constexpr int MASER_MARKER_CELLS = 7;

// One record's values into a source; false when there are not five or a number does not scan.
bool keso_from_values(const std::string& name, const std::vector<std::string>& values, KESO_OBJ& source);
// 1 record filled, 0 record skipped, -1 end of file.
int parse_keso_record(FILE* file, KESO_OBJ& source);
// The marker's opacity at view scale s (1 for the target), before the entry's fade.
float maser_scale_fade(double s, bool target);
void update_keso_selection();
struct kvl_draw_struct;
struct kvl_object;
void load_keso_objects(const directory_slot& data);
void draw_keso_objects(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
