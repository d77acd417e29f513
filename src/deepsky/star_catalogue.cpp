/*
 * Fills the global stars list from a stream of fixed-size binary catalogue records, and from a
 * key-value text file of extra stars. Each binary record is checked field by field and filtered by
 * magnitude and parallax. It is then placed in the ecliptic scene frame with a luminosity, a
 * colour class and sprite coordinates, and counted in a hip_read that report_hip_read turns into
 * file problems. load_hip_stars clears stars, so text stars must be loaded after it.
 * load_exoplanet_hosts marks only stars already in the list.
 */
#include "deepsky/star_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/angle_units.h"
#include "core/constants.h"
#include "deepsky/blackbody.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/little_endian.h"
#include "formats/number_range.h"
#include "formats/number_reader.h"
#include "formats/settings.h"

// Holds the catalogue numbers from the last exoplanet list; it is cleared only once that file has
// opened.
std::set<int32_t> exoplanet_hosts;

namespace {

// memcpy copies the 32 bits read by get_u32 into a float without breaking aliasing rules.
float get_f32(const unsigned char* p) {
    const uint32_t bits = get_u32(p);
    float f;
    static_assert(sizeof f == sizeof bits);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Position, brightness and colour from right ascension and declination (degrees), distance
// (parsecs), V, and a temperature. False for a star too bright or too far for the single-precision
// brightness and octree position the views use.
bool place_star(kvl_star& star, double ra_deg, double dec_deg, double distance, float v, float log_distance,
                float temperature) {
    // The position is the unit vector for ra and dec times the distance, in equatorial axes and
    // then rotated to ecliptic ones. The absolute magnitude is V + 5 − 5 log10 d: V = 1 at 100 pc
    // gives −4 and a luminosity of 10^1.6 ≈ 39.8. A NaN fails the !(≤) tests as well as an
    // overflow does.
    const double ra = ra_deg * DEG_TO_RAD, dec = dec_deg * DEG_TO_RAD;
    const vector3<double> p{distance * std::cos(ra) * std::cos(dec), distance * std::sin(ra) * std::cos(dec),
                            distance * std::sin(dec)};
    star.position = MAT_EQ_TO_ECL * p;
    const float magnitude = v + 5 - 5 * log_distance;
    const double luminosity = std::pow(10.0, -0.4 * double(magnitude));
    const double far =
        std::max({std::abs(star.position.x), std::abs(star.position.y), std::abs(star.position.z)});
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    if (!(luminosity <= FLOAT_MAX) || !(far <= FLOAT_MAX)) return false;
    star.luminosity = float(luminosity);
    star.sqrt_luminosity = std::sqrt(star.luminosity);
    star.temperature = temperature;
    star.color_class = temperature_class(star_color_table, temperature);
    const float n = float(star_color_table.n);
    // The colour class picks one of the strip's n cells: class 3 of 8 spans u from 0.375 to 0.5.
    star.sprite_u0 = float(star.color_class) / n;
    star.sprite_u1 = float(star.color_class + 1) / n;
    return true;
}

// The distance in parsecs, or 0 for a parallax that gives none the catalogue trusts.
double parallax_distance(int32_t hip, float parallax, float error) {
    // A parallax of 10 gives a distance of 100. The parallax is refused when it is not positive or
    // not finite, or when its error exceeds 0.575 of it: an error of 6 on 10 is over 5.75 and is
    // refused. A NaN error is refused too.
    if (hip == FIXED_DISTANCE_HIP) return FIXED_DISTANCE_PC;
    if (!(parallax > 0) || !std::isfinite(parallax) || !(std::abs(error) <= 0.575f * parallax)) return 0;
    return 1 / (double(parallax) * 0.001);
}

bool is_letter(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

// The first byte field of a record outside what the catalogue writes there: "" when all are in range.
std::string damaged_field(const unsigned char* r) {
    // Bytes 37 and 42 are read as signed, and bytes 39 and 40 as a signed 16-bit number. The
    // table's order decides which field is named when several are out of range.
    const int32_t hip = int32_t(get_u32(r));
    const int subclass = int8_t(r[37]), flamsteed = int16_t(get_u16(r + 39)), bayer_index = int8_t(r[42]);
    const struct {
        bool in_range;
        const char* field;
        int value;
        const char* range;
    } fields[] = {
        {hip >= 1, "catalogue number", hip, "1 or more"},
        {r[36] == 0 || is_letter(r[36]), "spectral class", r[36], "a capital letter, 0 none"},
        {subclass >= -1 && subclass <= 9, "spectral subclass", subclass, "-1 to 9"},
        {r[38] <= 1, "multiple-star flag", r[38], "0 or 1"},
        {flamsteed == -1 || flamsteed >= 1, "Flamsteed number", flamsteed, "1 or more, -1 none"},
        {r[41] <= 23 || r[41] == 255, "Bayer letter", r[41], "0 to 23, 255 none"},
        {bayer_index >= -1 && bayer_index <= 9, "Bayer superscript", bayer_index, "-1 to 9"},
        {r[43] <= 87 || r[43] == 255, "constellation", r[43], "0 to 87, 255 none"},
        {r[44] == ' ' || is_letter(r[44]), "component", r[44], "a capital letter or a blank"},
    };
    for (const auto& f : fields)
        if (!f.in_range)
            return std::string("its ") + f.field + " " + std::to_string(f.value) + " is out of range (" +
                   f.range + ")";
    return {};
}

// The values of a text star record, each read whole and within its range; what is wrong, else "".
std::string text_star_fault(const key_data& record, float (&value)[6], long& multiple) {
    // Values beyond the seventh are ignored. The six floats are ra, dec, distance, B−V,
    // temperature and V, in that order, and each quoted text is cut to 60 characters.
    if (record.values.size() < 7)
        return std::to_string(record.values.size()) + " values; a record of seven values was expected";
    static const struct {
        const char* name;
        number_range range;
    } fields[] = {
        {"right ascension", from_to(0, 360)},
        {"declination", from_to(-90, 90)},
        {"distance", above_zero},
        {"B-V", any_finite},
        {"temperature", any_finite},
        {"V magnitude", any_finite},
    };
    for (size_t i = 0; i < 6; ++i) {
        const std::string& text = record.values[i];
        const number_read r = read_number(text, value[i]);
        if (r != number_read::read)
            return "its " + std::string(fields[i].name) + " \"" + text.substr(0, 60) + "\" " +
                   number_problem_text(r) + "; a number " + fields[i].range.text() + " was expected";
        if (!fields[i].range.contains(value[i]))
            return "its " + std::string(fields[i].name) + " " + number_text(value[i]) +
                   " is out of range; a number " + fields[i].range.text() + " was expected";
    }
    if (const number_read r = read_number(record.values[6], multiple); r != number_read::read)
        return "its multiple-star flag \"" + record.values[6].substr(0, 60) + "\" " + number_problem_text(r) +
               "; a whole number was expected";
    return {};
}

}  // namespace

int read_star_record_binary(FILE* file, kvl_star& star, std::string* damage) {
    unsigned char r[HIP_RECORD_SIZE];
    // A short final read ends the stream; load_hip_stars counts those leftover bytes as cut_bytes.
    // On a damaged record, star keeps its previous contents.
    if (std::fread(r, 1, sizeof r, file) != sizeof r) return STAR_END;
    if (std::string field = damaged_field(r); !field.empty()) {
        if (damage) *damage = std::move(field);
        return STAR_DAMAGED;
    }
    const int32_t hip = int32_t(get_u32(r));
    const float ra = get_f32(r + 4), dec = get_f32(r + 8), parallax = get_f32(r + 12);
    const float parallax_error = get_f32(r + 16), v = get_f32(r + 28), bv = get_f32(r + 32);
    // The tests run in a fixed order. Bad values or an impossible brightness make a record not a
    // star, while the magnitude limit and the parallax only reject it. This split decides which
    // counter the record lands in.
    if (!std::isfinite(v) || !std::isfinite(bv) || !(ra >= 0 && ra <= 360) || !(dec >= -90 && dec <= 90) ||
        v < BRIGHTEST_STAR_APPARENT_MAGNITUDE)
        return STAR_NOT_A_STAR;
    if (v > global_settings.star.max_vmag) return STAR_REJECTED;
    const double distance = parallax_distance(hip, parallax, parallax_error);
    if (!(distance > 0)) return STAR_REJECTED;
    const float log_distance = float(std::log10(distance));
    // Written this way, the test also catches a NaN magnitude.
    if (!(v + 5 - 5 * log_distance >= BRIGHTEST_STAR_MAGNITUDE)) return STAR_NOT_A_STAR;
    star = kvl_star{};
    if (!place_star(star, ra, dec, distance, v, log_distance, temperature_from_bv(bv)))
        return STAR_NOT_A_STAR;
    star.set_key("HIP_" + std::to_string(hip));
    star.hip = hip;
    star.spectral_class = r[36];
    star.spectral_subclass = int8_t(r[37]);
    star.binary = r[38];
    star.flamsteed = int16_t(get_u16(r + 39));
    star.bayer = r[41];
    star.bayer_index = int8_t(r[42]);
    star.constellation = r[43];
    star.component = r[44];
    return STAR_ACCEPTED;
}

int read_star_record_text(FILE* file, kvl_star& star) {
    const key_data record = read_key_data(file);
    if (record.key.empty()) return STAR_END;
    float value[6];
    long multiple = 0;
    if (const std::string fault = text_star_fault(record, value, multiple); !fault.empty()) {
        drop_key_data_record("the record \"" + record.key + "\": " + fault);
        return STAR_REJECTED;
    }
    const float distance = value[2], bv = value[3], t = value[4], v = value[5];
    star = kvl_star{};
    // A temperature above 1 is used as given. Otherwise B−V above −99 is converted, and anything
    // else gets 10000.
    const float temperature = t > 1 ? t : bv > -99 ? temperature_from_bv(bv) : 10000;
    if (!place_star(star, value[0], value[1], distance, v, std::log10(distance), temperature)) {
        drop_key_data_record("the record \"" + record.key +
                             "\": its V magnitude and distance make it too bright or too far to show");
        return STAR_REJECTED;
    }
    star.set_key(record.key);
    // Text stars carry catalogue number −1 and are always marked as exoplanet hosts.
    star.hip = -1;
    star.binary = multiple != 0;
    star.bayer_index = 0;
    star.component = 0;
    star.exoplanet_host = 1;
    return STAR_ACCEPTED;
}

hip_read load_hip_stars(FILE* file) {
    stars.clear();
    hip_read read;
    if (!file) return read;
    // Room for every record, and the few text stars read after them, at once: the list is large, and
    // growing it step by step copies it again and again.
    if (const int64_t bytes = stream_bytes_left(file); bytes > 0) {
        // For a file of ten records plus 7 bytes, this reserves room for 10 + 1024 stars and sets
        // cut_bytes to 7.
        stars.reserve(size_t(bytes) / HIP_RECORD_SIZE + 1024);
        read.cut_bytes = size_t(bytes) % HIP_RECORD_SIZE;
    }
    kvl_star star;
    std::string damage;
    int32_t previous = 0;
    for (int r; (r = read_star_record_binary(file, star, &damage)) != STAR_END; ++read.records) {
        if (r == STAR_ACCEPTED) stars.push_back(star), ++read.stars;
        // read.records is the 0-based index here, and only the first not-star is remembered.
        if (r == STAR_NOT_A_STAR && read.not_stars++ == 0) read.first_not_star = read.records;
        if (r == STAR_DAMAGED && read.damaged++ == 0)
            read.first_damage = "record " + std::to_string(read.records) + ": " + damage;
        // The catalogue is in the order of its numbers: one that does not follow may be damaged.
        if (r == STAR_DAMAGED) continue;
        const int32_t hip = star.hip;
        // The check compares only accepted stars with the last accepted one, so an equal number
        // counts as out of order too. previous starts at 0, and damaged_field already guarantees
        // numbers of 1 or more.
        if (r == STAR_ACCEPTED && hip <= previous && read.out_of_order++ == 0)
            read.first_out_of_order = "record " + std::to_string(read.records) + ", number " +
                                      std::to_string(hip) + " after " + std::to_string(previous);
        if (r == STAR_ACCEPTED) previous = hip;
    }
    return read;
}

void report_hip_read(const std::string& path, const hip_read& read) {
    // With no whole record, only the empty or cut-short message is given.
    if (read.records == 0) {
        report_file_problem(path, read.cut_bytes > 0
                                      ? "cut short before its first whole record: the catalogue stars "
                                        "are not shown"
                                      : "the file is empty: the catalogue stars are not shown");
        return;
    }
    if (read.cut_bytes > 0)
        report_file_problem(path, "cut short: the last " + std::to_string(read.cut_bytes) +
                                      " bytes are no whole " + std::to_string(HIP_RECORD_SIZE) +
                                      "-byte record and are left out");
    char first[160];
    std::snprintf(first, sizeof first,
                  "record %d, off the sky or brighter than magnitude %g (absolute %g) as no star is",
                  read.first_not_star, double(BRIGHTEST_STAR_APPARENT_MAGNITUDE),
                  double(BRIGHTEST_STAR_MAGNITUDE));
    report_dropped_records({path, read.not_stars, first}, read.records);
    report_dropped_records({path, read.damaged, read.first_damage}, read.records);
    if (read.out_of_order > 0)
        report_file_problem(path, std::to_string(read.out_of_order) +
                                      " catalogue number(s) out of order, a sign of damage; the first: " +
                                      read.first_out_of_order);
    // This fires when every record that was neither off the sky nor damaged was rejected by
    // magnitude or parallax.
    if (read.stars == 0 && read.not_stars + read.damaged < read.records)
        report_file_problem(path,
                            "no record of it is a star to show (none has a usable parallax and a magnitude "
                            "within [Star] MaxVmag): the catalogue stars are not shown");
}

// Text stars are appended after the binary ones; read_star_record_text has already reported each
// record it rejects.
void load_text_stars(FILE* file) {
    if (!file) return;
    kvl_star star;
    for (int r; (r = read_star_record_text(file, star)) != STAR_END;)
        if (r == STAR_ACCEPTED) stars.push_back(star);
}

// Returns 0 and changes nothing when the file cannot be opened, and 1 otherwise. Duplicate numbers
// collapse in the set. entries counts every non-blank line, including dropped ones, as the total
// for the dropped-record report.
int load_exoplanet_hosts(const std::string& path) {
    const unique_file file =
        open_or_report(path, CATALOGUE_FILE, "no catalogue star is marked as an exoplanet host");
    if (!file) return 0;
    exoplanet_hosts.clear();
    dropped_records dropped{path, 0, {}};
    int entries = 0;
    {
        // Says so when the list ends inside a line.
        const key_data_file_scope cut(path);
        std::string line;
        // Blank lines count too: a line is named by its place in the file.
        for (int number = 1; read_text_line(file.get(), line, NUMBER_LINE_LIMIT); ++number) {
            const std::string entry = trim(line, TRIM_SET);
            if (entry.empty()) continue;
            ++entries;
            const std::string where = "line " + std::to_string(number);
            if (line.size() > NUMBER_LINE_LIMIT)
                drop_record(dropped, line_too_long(where, NUMBER_LINE_LIMIT));
            else if (int n = 0; read_whole_number(entry, n))
                exoplanet_hosts.insert(int32_t(n));
            else
                drop_record(dropped, where + ", \"" + entry.substr(0, 200) + "\", is not a catalogue number");
        }
    }
    // The "names no star" problem is raised only when report_dropped_records returns false and the
    // set is empty.
    if (!report_dropped_records(dropped, entries) && exoplanet_hosts.empty())
        report_file_problem(path, "names no star: no catalogue star is marked as an exoplanet host");
    // Marking only sets the flag, so a star already marked stays marked whatever the list says.
    for (kvl_star& star : stars)
        if (exoplanet_hosts.contains(star.hip)) star.exoplanet_host = 1;
    return 1;
}

// Discards the result of load_exoplanet_hosts.
void load_exoplanet_host_list(const std::string& path) {
    load_exoplanet_hosts(path);
}
