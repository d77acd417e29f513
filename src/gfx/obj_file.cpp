/*
 * Reads Wavefront object text into a model_mesh in two passes. While lines stream in, obj_reader's
 * read_line appends positions, texture coordinates and normals to its lists, loads material
 * libraries into the mesh and the name map, and turns each face line into index triples in
 * `references` plus a pending_face that records its group. Only after the last line does build
 * check each pending face against the final list sizes, merge equal triples into shared vertices,
 * copy the attributes into the mesh and compute tangents. Each skipped line raises `malformed`
 * and, when a line_problems is given, is named there.
 */
#include "gfx/obj_file.h"

#include <unordered_map>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "gfx/model_tangents.h"
#include "gfx/model_text.h"
#include "gfx/mtl_file.h"

namespace {

using token_list = std::vector<std::string_view>;

// Each index gets its own multiplier before the XOR; with one shared multiplier, (1, 2, 3) and (3,
// 2, 1) would always hash alike.
struct index3_hash {
    size_t operator()(const index3& i) const {
        return (size_t(unsigned(i.v)) * 0x9E3779B1u) ^ (size_t(unsigned(i.vt)) * 0x85EBCA77u) ^
               (size_t(unsigned(i.vn)) * 0xC2B2AE3Du);
    }
};

// A face line waits for the end of the file: references may name lines that come later.
struct pending_face {
    // Index into mesh.groups of the group that was current when the face line was read.
    int group;
    // The face's references are references[first_reference, first_reference + reference_count).
    size_t first_reference;
    size_t reference_count;
    // The face's line number, used to name it if its references do not resolve at the end.
    int line;
};

// A piece of a reference: "" is absent (-1); k > 0 is k - 1; k < 0 counts back from `read`.
bool reference_part(std::string_view piece, int read, int& index) {
    // An empty piece, such as the middle of "7//2", means that part is absent.
    if (piece.empty()) {
        index = -1;
        return true;
    }
    int number = 0;
    if (parse_model_int(piece, number) != number_read::read || number == 0) return false;
    // With read = 5: "3" gives 2, "-1" gives 4 (the last read), "-6" gives -1 and so false; "0" or
    // a non-number is refused above.
    index = number > 0 ? number - 1 : read + number;
    return index >= 0;
}

// An absent part (-1) always passes; any other index must lie below the list's size.
bool within(int index, size_t size) {
    return index == -1 || size_t(index) < size;
}

// "<fault>; <what> was expected", or the expectation alone.
std::string expected(const std::string& fault, const char* what) {
    // For example, a fault "x" and what "a normal" give "x; a normal was expected".
    return (fault.empty() ? "" : fault + "; ") + what + " was expected";
}

constexpr const char* FACE = "a face \"f v/vt/vn ...\" of references to lines of the file";

struct obj_reader {
    std::string directory;
    model_mesh mesh;
    std::vector<vector3<float>> positions, normals;
    std::vector<vector2<float>> tex_coords;
    material_name_map material_names;
    // Maps a material index (-1 for unknown) to its group in mesh.groups, so a material named by
    // several "usemtl" lines keeps one group.
    std::unordered_map<int, int> group_of_material;
    // -1 until the first "usemtl" or face.
    int current_group = -1;
    // All faces' references in one flat list; pending faces point into it by offset and count.
    std::vector<index3> references;
    std::vector<pending_face> pending;
    int malformed = 0;
    // Number of the line being read, counted from 1 by parse_obj.
    int line = 0;
    line_problems* named = nullptr;

    // The count rises even without `named`, so parse_obj's result covers every skipped line.
    void name_line(int at, const std::string& what) {
        ++malformed;
        if (named) named->add(at, what);
    }

    void use_material(int material) {
        // try_emplace inserts only for a material not seen yet, which then gets the next group
        // index; a known material returns its existing group.
        const auto [entry, added] = group_of_material.try_emplace(material, int(mesh.groups.size()));
        if (added) mesh.groups.emplace_back().material = material;
        current_group = entry->second;
    }

    std::string read_face(const token_list& tokens) {
        if (tokens.size() < 2) return expected({}, FACE);
        // Negative references count back from these sizes, so "-1" names the last element read
        // before this face line.
        const index3 read{int(positions.size()), int(tex_coords.size()), int(normals.size())};
        const size_t first = references.size();
        for (size_t i = 1; i < tokens.size(); ++i) {
            index3 index;
            // A reference without a position, such as "/2", rejects the face.
            if (!get_index3(tokens[i], read, index) || index.v == -1) {
                // Drops the references this line already pushed, so a rejected face leaves nothing
                // in `references`.
                references.resize(first);
                return expected("\"" + printable_text(tokens[i], 40) +
                                    "\" is no reference v, v/vt, v//vn or v/vt/vn",
                                FACE);
            }
            references.push_back(index);
        }
        // Faces before any "usemtl" join the group of the unknown material.
        if (current_group < 0) use_material(-1);
        // One reference per token after the keyword "f".
        pending.push_back({current_group, first, tokens.size() - 1, line});
        return {};
    }

    // What is wrong with the line, empty when it was read; a line of any other keyword is not read.
    std::string read_line(const token_list& tokens) {
        // tokens is never empty here: parse_obj skips empty lines.
        const std::string_view key = tokens[0];
        const size_t values = tokens.size() - 1;
        std::string fault;
        if (key == "v") {
            constexpr const char* POSITION = "a position \"v x y z\"";
            vector3<float> p;
            // The count is checked first, so get_vector3 only sees a line with at least three
            // values.
            if (values < 3 || !get_vector3(&tokens[1], p, fault)) return expected(fault, POSITION);
            positions.push_back(p);
        } else if (key == "vt") {
            constexpr const char* TEXTURE = "a texture coordinate \"vt u v\"";
            vector2<float> t;
            if (values < 2 || !get_vector2(&tokens[1], t, fault)) return expected(fault, TEXTURE);
            tex_coords.push_back(t);
        } else if (key == "vn") {
            constexpr const char* NORMAL = "a normal \"vn x y z\"";
            vector3<float> n;
            if (values < 3 || !get_vector3(&tokens[1], n, fault)) return expected(fault, NORMAL);
            normals.push_back(n);
        } else if (key == "f") {
            return read_face(tokens);
        } else if (key == "usemtl") {
            if (values < 1) return expected({}, "a material name");
            const auto found = material_names.find(tokens[1]);
            // An unknown name selects material -1, the same group as faces before any "usemtl".
            use_material(found == material_names.end() ? -1 : found->second);
        } else if (key == "mtllib") {
            if (values < 1) return expected({}, "the file name of a material library");
            // The library's malformed lines add to this file's count; a library that cannot be
            // opened does not make this line malformed.
            parse_mtl(tokens[1], directory, mesh.materials, material_names, malformed);
        }
        return {};
    }

    std::string list_sizes() const {
        return std::to_string(positions.size()) + " positions, " + std::to_string(tex_coords.size()) +
               " texture coordinates or " + std::to_string(normals.size()) + " normals";
    }

    // Checked against the lists' final sizes, so a reference to a line further down the file
    // resolves.
    bool references_resolve(const pending_face& face) const {
        for (size_t i = 0; i < face.reference_count; ++i) {
            const index3& r = references[face.first_reference + i];
            if (!within(r.v, positions.size()) || !within(r.vt, tex_coords.size()) ||
                !within(r.vn, normals.size()))
                return false;
        }
        return true;
    }

    // Vertices are numbered in order of first use; only the first four corners make the face.
    void build_faces(std::vector<index3>& vertices) {
        std::unordered_map<index3, int, index3_hash> vertex_of;
        for (const pending_face& face : pending) {
            // A face that does not resolve is skipped whole and adds no vertices.
            if (!references_resolve(face)) {
                name_line(face.line, "the face refers past the end of the file's " + list_sizes() +
                                         "; a face of lines the file gives was expected");
                continue;
            }
            int corners[4];
            for (size_t i = 0; i < face.reference_count; ++i) {
                const index3& r = references[face.first_reference + i];
                // The first use of a triple gets the next vertex number: faces "1 2 3" then "3 2
                // 4" give vertices 0, 1, 2, then reuse 2 and 1 and add 3.
                const auto [entry, added] = vertex_of.try_emplace(r, int(vertices.size()));
                if (added) vertices.push_back(r);
                if (i < 4) corners[i] = entry->second;
            }
            // Three references make a triangle; four or more a quad of the first four corners.
            if (face.reference_count == 3) mesh.groups[face.group].add_face3(corners);
            if (face.reference_count >= 4) mesh.groups[face.group].add_face4(corners);
        }
    }

    // build_faces runs first because only it knows how many vertices to allocate.
    void build() {
        std::vector<index3> vertices;
        build_faces(vertices);
        mesh.allocate(int(vertices.size()));
        for (size_t i = 0; i < vertices.size(); ++i) {
            const index3& r = vertices[i];
            // r.v always indexes positions: read_face refuses an absent position and build_faces
            // keeps only resolved faces.
            mesh.positions[i] = positions[r.v];
            if (r.vt != -1) mesh.tex_coords[i] = tex_coords[r.vt];
            if (r.vn != -1) mesh.normals[i] = normals[r.vn];
        }
        compute_model_tangents(mesh);
    }
};

}  // namespace

// "4//7" splits into "4", "" and "7"; "4" alone leaves the last two pieces empty, so those parts
// become -1.
bool get_index3(std::string_view token, const index3& read, index3& index) {
    std::string_view pieces[3];
    for (int k = 0; k < 3; ++k) {
        const size_t slash = token.find('/');
        pieces[k] = token.substr(0, slash);
        if (slash == std::string_view::npos) break;
        token.remove_prefix(slash + 1);
    }
    index3 parsed;
    if (!reference_part(pieces[0], read.v, parsed.v) || !reference_part(pieces[1], read.vt, parsed.vt) ||
        !reference_part(pieces[2], read.vn, parsed.vn))
        return false;
    // `index` is written only once all three parts have parsed, so a failure leaves it unchanged.
    index = parsed;
    return true;
}

int parse_obj(FILE* stream, const std::string& directory, model_mesh& mesh, line_problems* named) {
    obj_reader reader;
    reader.directory = directory;
    reader.named = named;
    std::string line;
    token_list tokens;
    while (read_text_line(stream, line)) {
        ++reader.line;
        split_model_tokens(line, tokens);
        if (tokens.empty()) continue;
        if (const std::string fault = reader.read_line(tokens); !fault.empty())
            reader.name_line(reader.line, "\"" + printable_text(line, 60) + "\": " + fault);
    }
    // Runs only after the whole stream, so faces can refer to lines read after them.
    reader.build();
    mesh = std::move(reader.mesh);
    // Includes library lines and faces that did not resolve.
    return reader.malformed;
}

bool load_obj_file(const std::string& path, model_mesh& mesh) {
    open_failure failure;
    FILE* stream = open_named_file(path, MODEL_FILE, failure);
    // A missing file gives false without a report; any other failure to open is reported first.
    if (!stream && !failure.missing) report_unopened(path, failure.why, "the model is not shown");
    if (!stream) return false;
    const split_path parts = split_file_path(path);
    line_problems named(path);
    {
        // Says so when the model ends inside a line.
        const key_data_file_scope cut(path);
        // Drive and directory of the path, so libraries are looked up next to the object file.
        parse_obj(stream, std::string(parts.drive) + std::string(parts.directory), mesh, &named);
    }
    std::fclose(stream);
    named.finish();
    return true;
}

bool load_obj_model(const std::string& path, model_info& info) {
    // Compares the extension without regard to case; any other extension is not loaded.
    if (!equal_ignoring_case(split_file_path(path).extension, ".obj")) return false;
    return load_obj_file(path, info.mesh);
}
