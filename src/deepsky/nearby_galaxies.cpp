/*
 * Reads the nearby-galaxy catalogue into the global table nearby_galaxies, one record at a time.
 * Each record's ten text values are converted, a physical radius and a scene position are derived,
 * and each accepted galaxy is registered as a scene object keyed by its catalogue letter and
 * number. load_nearby_galaxies opens the file and keeps a report scope alive around
 * read_nearby_galaxies, which calls read_nbg_record until it returns -1 and passes over records it
 * skipped. set_galaxy_axes and rebuild_galaxy_name_labels act later on the filled table, the
 * latter under the scene lock.
 */
#include "deepsky/nearby_galaxies.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "core/coordinate_conversions.h"
#include "core/kvl_object.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/number_reader.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

namespace {

// fill_record indexes v[0] through v[9] without checks, so read_nbg_record must test this count
// before calling it.
constexpr int NBG_VALUES = 10;
// Half a minute of arc in radians: the radius of an apparent diameter in arcminutes.
constexpr double HALF_ARCMIN = 0.00014544410838021173;
constexpr float LABEL_ANGLE = 0.13962634f;  // 8 degrees

// The whole text must be the number (formats/number_reader.h): a value with trailing text is as
// malformed as no number. The carriage return a CRLF file leaves on the last value is a blank.
template <typename T>
std::optional<T> whole_number(const std::string& text) {
    T value{};
    if (!read_whole_number(text, value)) return std::nullopt;
    return value;
}

template <typename Narrow>
std::optional<Narrow> narrow_int(const std::string& text) {
    // The value is parsed as long and then range-checked, so "300" read as int8_t gives nullopt
    // instead of wrapping to 44, and "-1" read as uint8_t is refused.
    const auto v = whole_number<long>(text);
    if (!v || *v < std::numeric_limits<Narrow>::min() || *v > std::numeric_limits<Narrow>::max())
        return std::nullopt;
    return Narrow(*v);
}

bool has_key_form(char catalogue) {
    return catalogue == 'N' || catalogue == 'U' || catalogue == 'P' || catalogue == 'T' || catalogue == '*';
}

// The three galaxies whose pictures have cells of their own.
int image_class_of(char catalogue, int number, int type_code) {
    // The special cells 5 to 7 lie above the 0..4 range that galaxy_image_class returns, so they
    // never share a cell with a type code.
    if (catalogue == 'N' && number == 224) return 7;
    if (catalogue == 'T' && number == 445) return 5;
    if (catalogue == 'T' && number == 58) return 6;
    return galaxy_image_class(type_code);
}

bool fill_record(const key_data& data, nearby_galaxy2& g) {
    const std::vector<std::string>& v = data.values;
    // The catalogue letter is the first character of the first value. An empty value or a letter
    // with no key form rejects the record before any number is parsed.
    if (v[0].empty() || !has_key_form(v[0][0])) return false;
    const auto number = narrow_int<int32_t>(v[1]);
    const auto ra = whole_number<float>(v[2]), dec = whole_number<float>(v[3]);
    const auto distance = whole_number<float>(v[4]), size = whole_number<float>(v[5]);
    const auto extra = whole_number<float>(v[6]);
    const auto type = narrow_int<int8_t>(v[7]);
    const auto bar = whole_number<long>(v[8]);
    const auto group = narrow_int<uint8_t>(v[9]);
    // All nine conversions must succeed before g is touched, so a refused record leaves g as it
    // was.
    if (!number || !ra || !dec || !distance || !size || !extra || !type || !bar || !group) return false;
    // A diameter and distance whose radius no float holds would put an infinity into the views.
    const double radius = double(*size) * HALF_ARCMIN * double(*distance);
    // The radius is worked in double. For example, 10 arcminutes at distance 1e6 gives 10 ×
    // 0.000145444 × 1e6 ≈ 1454.4. The negated <= also refuses NaN, because NaN compares false.
    if (!(std::abs(radius) <= std::numeric_limits<float>::max())) return false;
    g.name = data.key;
    g.catalogue = v[0][0];
    g.number = *number;
    g.ra = *ra, g.dec = *dec, g.distance = *distance, g.size_arcmin = *size, g.extra = *extra;
    g.hubble_type = *type;
    // Any nonzero bar value, negative values included, counts as barred.
    g.barred = *bar != 0;
    g.group = *group;
    g.image_class = image_class_of(g.catalogue, g.number, g.hubble_type);
    g.has_model = g.catalogue == 'N' && g.number == 4486;
    g.radius = float(radius);
    g.position = catalogue_scene_position(g.ra, g.dec, g.distance);
    return true;
}

bool valid(int galaxy) {
    return galaxy >= 0 && size_t(galaxy) < nearby_galaxies.size();
}

}  // namespace

// Thresholds on the type code: -3 and below give 1, -2..0 give 2, 1..9 give 3, 10..13 give 4, and
// anything above 13 gives 0. For example, type 5 gives 3.
int galaxy_image_class(int t) {
    if (t <= -3) return 1;
    if (t <= 0) return 2;
    if (t <= 9) return 3;
    if (t <= 13) return 4;
    return 0;
}

int read_nbg_record(FILE* file, nearby_galaxy2& record) {
    const key_data data = read_key_data(file);
    // An empty key ends the read, and this -1 stops the loop in read_nearby_galaxies.
    if (data.key.empty()) return -1;
    nearby_galaxy2 g;
    if (data.values.size() != NBG_VALUES || !fill_record(data, g)) {
        drop_key_data_record("the record \"" + data.key + "\": its values do not convert");
        return 0;
    }
    // The caller's record is overwritten only on success.
    record = std::move(g);
    return 1;
}

std::string nearby_galaxy_key(const nearby_galaxy2& g, int index) {
    const char* form = g.catalogue == 'N'   ? "NBG_NGC_"
                       : g.catalogue == 'U' ? "NBG_UGC_"
                       : g.catalogue == 'P' ? "NBG_PGC_"
                       : g.catalogue == 'T' ? "NBG_TULLY_"
                                            : "NBG_UNDEF_";
    // For '*' the catalogue number is ignored and the table index is used instead, so index 12
    // gives "NBG_UNDEF_12". No other letter reaches here, because fill_record refuses letters
    // without a key form.
    return form + std::to_string(g.catalogue == '*' ? index : g.number);
}

void read_nearby_galaxies(FILE* file) {
    nearby_galaxy2 g;
    // A single g is reused for every record. After a skip (result 0), g still holds the previous
    // galaxy, and the continue keeps it from being appended a second time.
    for (int result; (result = read_nbg_record(file, g)) >= 0;) {
        if (result == 0) continue;
        // The index is taken before push_back, so the scene object's index matches the galaxy's
        // slot in the table.
        const int index = int(nearby_galaxies.size());
        g.object_index =
            register_object(kvl_object(OBJECT_NEARBY_GALAXY, index, 0, 1), nearby_galaxy_key(g, index));
        nearby_galaxies.push_back(g);
    }
}

void load_nearby_galaxies(const directory_slot& data) {
    const std::string path = make_path(data, "NBG.dat");
    // A file that fails to open is reported, and the table stays empty.
    const unique_file file = open_or_report(path, CATALOGUE_FILE, "the nearby galaxies are not shown");
    if (!file) return;
    // A key and ten numbers and words.
    const key_data_file_scope report(path, "no nearby galaxy is shown", RECORD_LINE_LIMIT);
    read_nearby_galaxies(file.get());
}

void set_galaxy_axes(int galaxy, const vector3<float>& right, const vector3<float>& up) {
    // Indices outside the table are ignored.
    if (!valid(galaxy)) return;
    nearby_galaxies[size_t(galaxy)].axis_right = right;
    nearby_galaxies[size_t(galaxy)].axis_up = up;
}

// A language change may come from a command thread while a frame draws, hence the scene lock.
void rebuild_galaxy_name_labels() {
    const std::lock_guard lock(scene_lock());
    label_bodies_with_texts(OBJECT_NEARBY_GALAXY, nearby_galaxies, [](const nearby_galaxy2& g) {
        // The label is scaled to 1.4 times the galaxy's radius.
        return object_name_label(g.name, g.object_index, float(1.4f * g.radius), LABEL_ANGLE);
    });
}
