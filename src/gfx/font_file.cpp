#include "gfx/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "formats/file_open.h"

namespace {

// Which file a name leads to, as it is now: a copy read before is taken while this holds.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const file_identity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct kept_file {
    file_identity identity;
    size_t size = 0;
    std::unique_ptr<unsigned char[]> data;
};

// Never freed: the faces and the interface font point into them until the process ends.
std::mutex kept_lock;
std::vector<std::unique_ptr<const kept_file>> kept;
// Tells a font from other bytes before they are kept.
FT_Library checking_library = nullptr;

// Looked at by the name, "\" taken as "/" as the opener takes it; not opened again: the opener has
// just opened it as a regular file.
std::optional<file_identity> identity_of(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return std::nullopt;
    return file_identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

const kept_file* kept_copy(const file_identity& identity) {
    for (const auto& copy : kept)
        if (copy->identity == identity) return copy.get();
    return nullptr;
}

std::unique_ptr<kept_file> read_whole(FILE* file, const file_identity& identity) {
    auto copy = std::make_unique<kept_file>();
    copy->identity = identity;
    copy->size = size_t(identity.size);
    copy->data = std::make_unique_for_overwrite<unsigned char[]>(copy->size);
    if (std::fread(copy->data.get(), 1, copy->size, file) != copy->size) return nullptr;
    return copy;
}

// FreeType opens face -1 of any file of a format it reads, whatever faces it holds.
bool is_font(const kept_file& copy) {
    if (!checking_library && FT_Init_FreeType(&checking_library) != 0) checking_library = nullptr;
    const FT_Face face = open_face(checking_library, font_file{copy.data.get(), copy.size}, -1);
    if (face) FT_Done_Face(face);
    return face != nullptr;
}

}  // namespace

font_file read_font_file(const std::string& path, FILE* file) {
    const unique_file closed(file);
    const std::optional<file_identity> identity = identity_of(path);
    if (!identity) return {};
    const std::lock_guard lock(kept_lock);
    const kept_file* copy = kept_copy(*identity);
    if (!copy) {
        std::unique_ptr<kept_file> read = read_whole(file, *identity);
        if (!read || !is_font(*read)) return {};
        copy = kept.emplace_back(std::move(read)).get();
    }
    return {copy->data.get(), copy->size};
}

font_file find_font_file(const std::vector<std::string>& folders, const std::string& file_name,
                         const char* lacking) {
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + file_name;
        if (unique_file opened = open_if_present(path, FONT_FILE, lacking))
            return read_font_file(path, opened.release());
    }
    return {};
}

FT_Face open_face(FT_Library library, const font_file& bytes, int face_index) {
    FT_Face face = nullptr;
    if (!library || !bytes ||
        FT_New_Memory_Face(library, bytes.data, FT_Long(bytes.size), FT_Long(face_index), &face) != 0)
        return nullptr;
    return face;
}
