#pragma once
// Which bodies shadow which: "eclipse_settings.json" read once at start-up into the eclipse lists of
// the planet and satellite records. Every failure is silent and costs only its own entry.
#include <istream>
#include <string>
#include <vector>

#include "core/eclipse_objects.h"
#include "formats/color_table.h"

struct shadowing_obj_info {
    std::string name;  // scene-object key
    RGBAf color{0, 0, 0, 0};
};

// The planet or satellite record of a shadowing entry; throws std::runtime_error for a key the
// scene table lacks or a body of another kind.
eclipse_obj_info make_eclipse_obj_info(const shadowing_obj_info& info);

// Target entries stand two levels below the top, each {"Target": key, "ShadowingObjects":
// ["KEY[:#RRGGBB[AA]]", ...]}; appends to the targets' lists in file order. A stream that does not
// parse changes nothing and gives false; the path form reports it on stderr. A string with a byte
// that is no UTF-8 is read as no text, and described in `bad_texts` when given (the path form names
// each on stderr).
bool load_eclipse_settings(std::istream& in, std::vector<std::string>* bad_texts = nullptr);
void load_eclipse_settings(const std::string& path);
