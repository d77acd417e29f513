/*
 * Reads a material library line by line. mtl_reader fills the current material, and at each
 * "newmtl" after the first it stores the finished material and maps its name to its index.
 * parse_mtl turns each fault into a numbered line problem and counts it in malformed_lines. After
 * the last line it always stores the last material. Materials are appended to the caller's vector
 * and names added to the caller's map.
 */
#include "gfx/mtl_file.h"

#include <cstdio>
#include <type_traits>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/printable_text.h"
#include "gfx/model_text.h"

namespace {

using token_list = std::vector<std::string_view>;

// The file name of a map line: "-mm base gain" in front of the name is skipped.
bool map_file_name(const token_list& tokens, std::string& name) {
    // "-mm" carries two values, so the name follows at index 4: "map_Kd -mm 0 1 hull.png" gives
    // "hull.png". tokens[1] is read unchecked, so the caller must ensure at least one value.
    const size_t at = tokens[1] == "-mm" ? 4 : 1;
    if (at >= tokens.size()) return false;
    name = tokens[at];
    return true;
}

// The first token that is neither "-mm base gain" nor "-bm multiplier".
bool bump_file_name(const token_list& tokens, std::string& name) {
    // "bump -bm 0.5 n.png": at i = 1 "-bm" moves i to 2, the loop step makes it 3, and "n.png" is
    // taken. Any other option is taken as the name, and a bare "bump" finds none.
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

// materials and names refer to the caller's containers. `current` and current_name hold the
// material being read, and `first` stays true until the first "newmtl".
struct mtl_reader {
    std::vector<mtl>& materials;
    material_name_map& names;
    mtl current;
    std::string current_name;
    bool first = true;

    void close_current() {
        materials.push_back(current);
        // A repeated name is mapped to the newer index; the earlier material stays in the vector.
        names.insert_or_assign(current_name, int(materials.size()) - 1);
    }

    // What is wrong with the line, empty when it was read; a line of any other keyword is not read.
    std::string read_line(const token_list& tokens) {
        const std::string_view key = tokens[0];
        const size_t values = tokens.size() - 1;
        if (key == "newmtl") {
            // Properties read before the first "newmtl" are discarded here, because `current` is
            // reset without being stored.
            if (!first) close_current();
            first = false;
            current = mtl{};
            // A "newmtl" without a name gives the material the empty name.
            current_name = values >= 1 ? std::string(tokens[1]) : std::string();
            return {};
        }
        if (key == "illum") return read_number_of(tokens, current.illum, "a whole number");
        if (key == "Kd") return read_colour(tokens, current.Kd);
        if (key == "Ka") return read_colour(tokens, current.Ka);
        if (key == "Ks") return read_colour(tokens, current.Ks);
        if (key == "Ns") return read_number_of(tokens, current.Ns, "a number");
        // The name is stored only when found; otherwise the line is faulted and the old name kept.
        if (key == "map_Kd" && !(values >= 1 && map_file_name(tokens, current.map_Kd))) return FILE_NAME;
        if (key == "map_Ks" && !(values >= 1 && map_file_name(tokens, current.map_Ks))) return FILE_NAME;
        if (key == "bump" && !bump_file_name(tokens, current.bump)) return FILE_NAME;
        // Unknown keywords give no fault, so they never count as malformed.
        return {};
    }

    static constexpr const char* FILE_NAME = "a texture file name after the options was expected";

    static std::string read_colour(const token_list& tokens, vector3<float>& colour) {
        std::string fault;
        if (tokens.size() >= 4 && get_vector3(&tokens[1], colour, fault)) return {};
        // "Kd 1 x 0" gives the number fault for "x" followed by this text, and a line with fewer
        // than three values gives this text alone. Values beyond the third are ignored.
        return (fault.empty() ? "" : fault + "; ") + "three numbers r g b were expected";
    }

    template <typename T>
    static std::string read_number_of(const token_list& tokens, T& value, const char* what) {
        if (tokens.size() < 2) return std::string(what) + " was expected";
        number_read r;
        // The parser is chosen at compile time: illum reads as int, Ns as float.
        if constexpr (std::is_same_v<T, int>)
            r = parse_model_int(tokens[1], value);
        else
            r = parse_model_float(tokens[1], value);
        if (r == number_read::read) return {};
        return model_number_fault(tokens[1], r) + "; " + what + " was expected";
    }
};

}  // namespace

bool parse_mtl(std::string_view name, const std::string& directory, std::vector<mtl>& materials,
               material_name_map& names, int& malformed_lines) {
    // The directory is prefixed as it stands, so it must end in a separator.
    const std::string path = directory + std::string(name);
    open_failure failure;
    FILE* stream = open_named_file(path, TEXT_FILE, failure);
    if (!stream) {
        // Both kinds of failure add no materials and return false; only the message differs.
        if (failure.missing)
            std::fprintf(stderr, "Material library not found: %s\n", printable_text(path, 400).c_str());
        else
            report_unopened(path, failure.why, "the model's materials are missing");
        return false;
    }
    mtl_reader reader{materials, names, mtl{}, std::string(), true};
    line_problems named(path);
    std::string line;
    token_list tokens;
    {
        // Says so when the library ends inside a line.
        const key_data_file_scope cut(path);
        // Lines are numbered from 1 for the problem reports.
        for (int number = 1; read_text_line(stream, line); ++number) {
            split_model_tokens(line, tokens);
            // Blank lines and lines whose first token starts with '#' are skipped; a '#' later in
            // a line is just another token.
            if (tokens.empty() || tokens[0].front() == '#') continue;
            if (const std::string fault = reader.read_line(tokens); !fault.empty()) {
                ++malformed_lines;
                named.add(number, "\"" + printable_text(line, 60) + "\": " + fault);
            }
        }
    }
    std::fclose(stream);
    named.finish();
    // Also without any "newmtl": the library then gives one material under the empty name.
    reader.close_current();
    return true;
}
