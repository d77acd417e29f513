#include "gfx/mtl_file.h"

#include <cstdio>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "gfx/model_text.h"

namespace {

using token_list = std::vector<std::string_view>;

// The file name of a map line: "-mm base gain" in front of the name is skipped.
bool map_file_name(const token_list& tokens, std::string& name) {
    const size_t at = tokens[1] == "-mm" ? 4 : 1;
    if (at >= tokens.size()) return false;
    name = tokens[at];
    return true;
}

// The first token that is neither "-mm base gain" nor "-bm multiplier".
bool bump_file_name(const token_list& tokens, std::string& name) {
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i] == "-mm") {
            i += 2;
        } else if (tokens[i] == "-bm") {
            i += 1;
        } else {
            name = tokens[i];
            return true;
        }
    }
    return false;
}

struct mtl_reader {
    std::vector<mtl>& materials;
    material_name_map& names;
    mtl current;
    std::string current_name;
    bool first = true;

    void close_current() {
        materials.push_back(current);
        names.insert_or_assign(current_name, int(materials.size()) - 1);
    }

    // False for a malformed line; a line of any other keyword is not read.
    bool read_line(const token_list& tokens) {
        const std::string_view key = tokens[0];
        const size_t values = tokens.size() - 1;
        if (key == "newmtl") {
            if (!first) close_current();
            first = false;
            current = mtl{};
            current_name = values >= 1 ? std::string(tokens[1]) : std::string();
            return true;
        }
        if (key == "illum") return values >= 1 && parse_model_int(tokens[1], current.illum);
        if (key == "Kd") return values >= 3 && get_vector3(&tokens[1], current.Kd);
        if (key == "Ka") return values >= 3 && get_vector3(&tokens[1], current.Ka);
        if (key == "Ks") return values >= 3 && get_vector3(&tokens[1], current.Ks);
        if (key == "Ns") return values >= 1 && parse_model_float(tokens[1], current.Ns);
        if (key == "map_Kd") return values >= 1 && map_file_name(tokens, current.map_Kd);
        if (key == "map_Ks") return values >= 1 && map_file_name(tokens, current.map_Ks);
        if (key == "bump") return bump_file_name(tokens, current.bump);
        return true;
    }
};

}  // namespace

bool parse_mtl(std::string_view name, const std::string& directory, std::vector<mtl>& materials,
               material_name_map& names, int& malformed_lines) {
    const std::string path = directory + std::string(name);
    FILE* stream = fopen_utf8(path.c_str(), "rt");
    if (!stream) {
        std::fprintf(stderr, "Material library not found: %s\n", path.c_str());
        return false;
    }
    mtl_reader reader{materials, names, mtl{}, std::string(), true};
    std::string line;
    token_list tokens;
    while (read_text_line(stream, line)) {
        split_model_tokens(line, tokens);
        if (tokens.empty() || tokens[0].front() == '#') continue;
        if (!reader.read_line(tokens)) ++malformed_lines;
    }
    std::fclose(stream);
    // Also without any "newmtl": the library then gives one material under the empty name.
    reader.close_current();
    return true;
}
