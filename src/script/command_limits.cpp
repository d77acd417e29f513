/*
 * Checks the value a command is given and returns an empty string when it is acceptable, or else
 * one sentence saying what was expected. The command_value_problem overloads pick their test by
 * command id: plain numbers go through the NUMBER_LIMITS table, while orientations, longitude and
 * latitude pairs, times of day and dates each have their own test. List commands are split into
 * "Key: value" items and checked against tables of number, word and colour keys.
 * command_state_problem checks the names given to the switch commands, and an id none of these
 * name yields "" from every overload shown.
 */
#include "script/command_limits.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "core/julian_date.h"
#include "core/time_step.h"
#include "formats/color_table.h"
#include "formats/command_ids.h"
#include "formats/key_data.h"
#include "formats/key_groups.h"
#include "formats/number_range.h"
#include "formats/printable_text.h"
#include "script/argument_converters.h"
#include "script/object_table.h"
#include "script/switch_names.h"
#include "script/text_helpers.h"

namespace {

// A number the command can take lies in `range`.
struct number_limit {
    // limit_of returns the first entry with this id, so only the first range applies if an id is
    // listed twice.
    int id;
    // Opens the message, which continues with the range's text, then the note, then " was
    // expected".
    const char* what;  // "a scale"
    number_range range;
    const char* note = "";  // after the range
};

constexpr number_range ANY_ANGLE = any_finite;
constexpr number_range ALTITUDE = from_to(-90, 90);
constexpr number_range BRIGHTNESS = at_least_zero;
// Zero itself is refused (open bound), while MAX_VIEW_SCALE itself is accepted (closed bound).
constexpr number_range SCALE{0, bound::open, MAX_VIEW_SCALE, bound::closed};
constexpr number_range TURNS = from_to(-MAX_EXTRA_ROTATIONS, MAX_EXTRA_ROTATIONS);

// An id not listed here has no numeric limit. For example, SetSpeedFactor 12 fails from_to(0.1,
// 10) and gives "a speed factor", the range's text and " was expected".
constexpr number_limit NUMBER_LIMITS[] = {
    {COMMAND_SET_SCALE, "a scale", SCALE},
    {COMMAND_CHANGE_SCALE, "a scale", SCALE},
    {COMMAND_SET_TIME, "a Julian date (TT) the ephemerides serve",
     from_to(JD_EPHEMERIS_MIN, JD_EPHEMERIS_MAX), " (3000 BC to 3000 AD)"},
    {COMMAND_SET_TIME_ZONE_DT, "a time zone in hours east of UT",
     from_to(MIN_TIME_ZONE_HOURS, MAX_TIME_ZONE_HOURS)},
    {COMMAND_ADVANCE_TIME_STEP, "a number of time steps", from_to(-MAX_SINGLE_STEPS, MAX_SINGLE_STEPS)},
    {COMMAND_SET_EXTRA_ROTATIONS, "a number of extra turns", TURNS},
    {COMMAND_SET_EXTRA_HEAD_ROTATIONS, "a number of extra turns", TURNS},
    {COMMAND_SET_SPEED_FACTOR, "a speed factor", from_to(0.1, 10)},
    {COMMAND_SET_MW_BRIGHTNESS, "a brightness factor", BRIGHTNESS},
    {COMMAND_SET_HALPHA_BRIGHTNESS, "a brightness factor", BRIGHTNESS},
    {COMMAND_SET_PLANETARIUM_AZIMUTH, "an azimuth in degrees", ANY_ANGLE},
    {COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING, "an azimuth in degrees", ANY_ANGLE},
    {COMMAND_SET_PLANETARIUM_LATITUDE, "an altitude in degrees", ALTITUDE},
    {COMMAND_SET_PLANETARIUM_LATITUDE_LANDING, "an altitude in degrees", ALTITUDE},
    {COMMAND_SET_PLANETARIUM_ANGLE, "a view angle in degrees", {0, bound::open, 360, bound::open}},
};

// A linear scan over the small table; null when the id has no limit.
const number_limit* limit_of(int id) {
    for (const number_limit& limit : NUMBER_LIMITS)
        if (limit.id == id) return &limit;
    return nullptr;
}

// Empty both when the id has no limit and when the value lies inside its range.
std::string number_problem(int id, double value) {
    const number_limit* limit = limit_of(id);
    if (!limit || limit->range.contains(value)) return {};
    return std::string(limit->what) + " " + limit->range.text() + limit->note + " was expected";
}

// Each of the four components must be finite, not NaN or infinite.
bool finite(const quaternion<double>& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

bool is_orientation(int id) {
    return id == COMMAND_SET_ORIENTATION || id == COMMAND_SET_HEAD_ORIENTATION;
}

bool is_switch_list(int id) {
    return id == COMMAND_SWITCH_ON || id == COMMAND_SWITCH_OFF || id == COMMAND_SWITCH_TOGGLE ||
           id == COMMAND_SWITCH_SET;
}

// The last day of a month, from the calendar itself: the Julian calendar before 1582 October 15.
int days_in(int year, int month) {
    // Tries 31, 30 and 29 in turn, taking the first day whose noon converts to a Julian date and
    // back to the same day number. If none converts back, 28 is returned.
    for (int day = 31; day > 28; --day) {
        const date_time back = jd_to_calendar(calendar_to_jd(year, month, day, 12, 0, 0));
        if (back.day == day) return day;
    }
    return 28;
}

}  // namespace

// The int widens exactly to double for the shared range test.
std::string command_value_problem(int id, int value) {
    return number_problem(id, value);
}

// The float widens to double, so its test is the same one the double overload makes.
std::string command_value_problem(int id, float value) {
    return number_problem(id, value);
}

std::string command_value_problem(int id, double value) {
    return number_problem(id, value);
}

std::string command_value_problem(int id, const quaternion<double>& value) {
    // Only the two orientation commands are checked; any other id accepts any quaternion.
    if (!is_orientation(id)) return {};
    // Finite components can still square and sum to infinity (for example w = 1e200), hence the
    // separate isfinite on norm2. The 1e-12 floor also refuses a quaternion that is all zeros or
    // nearly so.
    if (finite(value) && std::isfinite(value.norm2()) && value.norm2() > 1e-12) return {};
    return "an orientation, four finite numbers w, x, y, z not all 0, was expected";
}

std::string command_value_problem(int id, const vector2<float>& value) {
    if (id != COMMAND_SET_LON_LAT) return {};
    // A NaN latitude fails both comparisons and so is refused. An infinite longitude is refused by
    // isfinite before abs is compared.
    if (std::isfinite(value.x) && std::abs(value.x) <= 360 && value.y >= -90 && value.y <= 90) return {};
    return "a longitude from -360 to 360 and a latitude from -90 to 90 degrees were expected";
}

// Only SetTimeOfDay is checked; any other id accepts any time.
std::string command_value_problem(int id, const kvl_time_prm& value) {
    return id == COMMAND_SET_TIME_OF_DAY ? time_of_day_problem(value) : std::string();
}

std::string command_value_problem(int id, const kvl_date_prm& value) {
    return id == COMMAND_SET_DATE ? date_problem(value) : std::string();
}

namespace {

// "Key: value" items whose value is a number: read as the command `id` takes it, or else within
// `range` (`what` names it).
struct number_item {
    const char* key;
    // When this is 0 or more, the range comes from that command's NUMBER_LIMITS entry, and `what`
    // and `range` here are not used.
    int id = -1;
    const char* what = "";
    number_range range = any_finite;
    // Parsed with parse_int instead of parse_float_e, and the message asks for a whole number.
    bool whole = false;
};
// Each key defers to the command that sets the same angle alone, so "Latitude: 95" fails here just
// as SetPlanetariumLatitude 95 would.
constexpr number_item VIEW_ITEMS[] = {
    {"Azimuth", COMMAND_SET_PLANETARIUM_AZIMUTH},
    {"Latitude", COMMAND_SET_PLANETARIUM_LATITUDE},
    {"AzimuthLanding", COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING},
    {"LatitudeLanding", COMMAND_SET_PLANETARIUM_LATITUDE_LANDING},
    {"ViewAngle", COMMAND_SET_PLANETARIUM_ANGLE},
};
// The transition's durations: no command takes them alone.
constexpr number_item TRANSITION_ITEMS[] = {{"DT1", -1, "a duration in seconds", at_least_zero},
                                            {"DT2", -1, "a duration in seconds", at_least_zero}};
constexpr number_item SUBTITLE_ITEMS[] = {
    {"X", -1, "a position"}, {"Y", -1, "a position"}, {"Size", -1, "a size", at_least_zero}};
constexpr number_item PLACE_STYLE_ITEMS[] = {{"Size", -1, "a size", at_least_zero},
                                             {"R1", -1, "a radius", at_least_zero},
                                             {"R2", -1, "a radius", at_least_zero}};
// Repeats the style items, so a single place obeys the same size and radius limits as
// SetAllPlaces.
constexpr number_item PLACE_ITEMS[] = {{"Lon", -1, "a longitude in degrees", from_to(-360, 360)},
                                       {"Lat", -1, "a latitude in degrees", from_to(-90, 90)},
                                       PLACE_STYLE_ITEMS[0],
                                       PLACE_STYLE_ITEMS[1],
                                       PLACE_STYLE_ITEMS[2]};
// Frames of up to the largest texture a graphics card commonly offers.
constexpr number_range FRAME_SIDE = from_to(1, 16384);
// The long and short key names carry the same limits.
constexpr number_item FRAME_ITEMS[] = {
    {"Width", -1, "a width in pixels", FRAME_SIDE, true},
    {"W", -1, "a width in pixels", FRAME_SIDE, true},
    {"Height", -1, "a height in pixels", FRAME_SIDE, true},
    {"H", -1, "a height in pixels", FRAME_SIDE, true},
    {"NumDigits", -1, "a number of digits", from_to(0, 10), true},
    {"FPS", -1, "frames per second", {0.001, bound::closed}},
};

// Keys are compared case-insensitively; null when no key matches.
template <size_t N>
const number_item* item_key(const std::string& key, const number_item (&keys)[N]) {
    for (const number_item& k : keys)
        if (stricmp(key, k.key) == 0) return &k;
    return nullptr;
}

// For example, "DT1: -2" parses, fails at_least_zero, and gives "DT1: a duration in seconds", the
// range's text and " was expected".
std::string item_number_problem(const number_item& key, const std::string& value) {
    double number = 0;
    try {
        number = key.whole ? parse_int(value) : parse_float_e(value);
    } catch (const std::invalid_argument&) {
        return std::string(key.key) + ": " + (key.whole ? "a whole number" : "a number") + " was expected";
    }
    // A key tied to a command reports that command's own message, prefixed with the key.
    if (key.id >= 0) {
        const std::string problem = number_problem(key.id, number);
        return problem.empty() ? problem : std::string(key.key) + ": " + problem;
    }
    if (key.range.contains(number)) return {};
    return std::string(key.key) + ": " + key.what + " " + key.range.text() + " was expected";
}

// With `others` false, an item of another key is a problem as well; with it true, other keys are the
// command's own business.
template <size_t N>
std::string number_items_problem(const std::vector<std::string>& items, const number_item (&keys)[N],
                                 bool others = false) {
    for (const std::string& item : items) {
        // An item without a colon gives fewer than two parts and is treated as a key not in the
        // table. When the split yields more than two parts, the value is checked as empty text.
        const std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
        const number_item* key = parts.size() >= 2 ? item_key(parts[0], keys) : nullptr;
        if (key) {
            if (std::string problem = item_number_problem(*key, parts.size() == 2 ? parts[1] : std::string());
                !problem.empty())
                return problem;
            continue;
        }
        // With `others` true, unknown keys and items without a colon pass here, and the word check
        // or the command decides about them.
        if (others) continue;
        std::string list;
        // For TRANSITION_ITEMS the list reads "DT1: number, DT2: number".
        for (const number_item& k : keys) list += std::string(list.empty() ? "" : ", ") + k.key + ": number";
        return "\"" + printable_text(item) + "\" is no item of it; " + list + " were expected";
    }
    return {};
}

// "Key: value" items whose value is one of some words (case aside), or a colour when `words` is null.
struct word_item {
    const char* key;
    const char* words = nullptr;  // "Window, Front, ObjectLabel"
};
constexpr const char* TRUE_FALSE = "True, False";
constexpr word_item SUBTITLE_WORDS[] = {
    {"Type", "Window, Front, ObjectLabel"}, {"Display", TRUE_FALSE}, {"Color"}};
constexpr word_item PLACE_WORDS[] = {{"Display", TRUE_FALSE}, {"Color"}};
constexpr word_item FRAME_WORDS[] = {{"OutputType", "NORMAL, DOME_MASTER, CUBE, EQUIRECTANGULAR"}};

// The parse itself is the test: its result is dropped, and only the thrown std::invalid_argument
// counts.
bool is_color_value(const std::string& text) {
    try {
        parse_color_value(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// The comma list is split and trimmed on every call, and words are compared case-insensitively.
bool is_one_of(const std::string& value, const char* words) {
    for (const std::string& word : split_key_value(words, ",", TRIM_SET))
        if (stricmp(value, word) == 0) return true;
    return false;
}

// A null word list means the value must be a colour.
std::string item_word_problem(const word_item& key, const std::string& value) {
    if (!key.words)
        return is_color_value(value)
                   ? std::string()
                   : std::string(key.key) + ": a colour #RRGGBB or #RRGGBBAA (hexadecimal) was expected";
    if (is_one_of(value, key.words)) return {};
    return std::string(key.key) + ": one of " + key.words + " was expected";
}

// The items of the keys given; the others are the command's own business.
template <size_t N>
std::string word_items_problem(const std::vector<std::string>& items, const word_item (&keys)[N]) {
    for (const std::string& item : items) {
        const std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
        // Items without a value are skipped here; when one matters, number_items_problem has
        // already had its say.
        if (parts.size() < 2) continue;
        for (const word_item& key : keys) {
            // Each key of the table is compared, so an item is checked against every key of that
            // name.
            if (stricmp(parts[0], key.key) != 0) continue;
            if (std::string problem = item_word_problem(key, parts.size() == 2 ? parts[1] : std::string());
                !problem.empty())
                return problem;
        }
    }
    return {};
}

// Each item "KEY: #RRGGBB[AA]".
std::string colors_problem(const std::vector<std::string>& items) {
    // Every item must split into exactly two parts, with a non-empty key and a colour after the
    // colon.
    for (const std::string& item : items) {
        const std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
        if (parts.size() == 2 && !parts[0].empty() && is_color_value(parts[1])) continue;
        return "\"" + printable_text(item) +
               "\": a colour key, a colon and a colour #RRGGBB or #RRGGBBAA were expected";
    }
    return {};
}

// The first of `problems` that is one, or "".
std::string first_problem(std::initializer_list<std::string> problems) {
    // The order of the list sets the priority: in command_value_problem, number problems are
    // reported before word problems.
    for (const std::string& problem : problems)
        if (!problem.empty()) return problem;
    return {};
}

// The two angles of SetOrientationFrom. Each turn stops where it has nothing left to turn to (the
// Sun's longitude, the ecliptic's pole), never more than half a turn away; a turn below 0 turns
// nothing.
constexpr number_item SIDE_VIEW_ANGLES[] = {
    {"the turn toward the Sun", -1, "an angle in degrees", from_to(0, 180)},
    {"the raise toward the ecliptic's north", -1, "an angle in degrees", from_to(0, 180)},
};

// "FROM[, turn toward the Sun[, raise[, TARGET]]]": objects the table holds, angles that turn.
std::string side_view_problem(const std::vector<std::string>& items) {
    // Between one and four items are accepted: an object, up to two angles and a target.
    if (items.empty() || items.size() > 4)
        return "an object, then up to two angles in degrees and a target, separated by commas, were expected";
    // Items 0 and 3 are objects. A target is checked only when all four items are given.
    for (size_t i : {size_t(0), size_t(3)})
        if (i < items.size() && find_object_index(items[i]) < 0)
            return "no object is named \"" + printable_text(items[i]) + "\"";
    // Items 1 and 2 are angles, each with its own entry in SIDE_VIEW_ANGLES, and each is parsed
    // with parse_double_prm.
    for (size_t i = 1; i < items.size() && i < 3; ++i) {
        const number_item& angle = SIDE_VIEW_ANGLES[i - 1];
        double degrees = 0;
        try {
            degrees = parse_double_prm(items[i]);
        } catch (const std::invalid_argument&) {
            return "an angle in degrees was expected, not \"" + printable_text(items[i]) + "\"";
        }
        if (!angle.range.contains(degrees))
            return std::string(angle.key) + ": " + angle.what + " " + angle.range.text() +
                   " was expected, not \"" + printable_text(items[i]) + "\"";
    }
    return {};
}

}  // namespace

// View and transition refuse any item outside their keys. The other item lists pass `others` as
// true, so their word keys are not reported as strangers, and keys in neither table go unchecked
// here.
std::string command_value_problem(int id, const std::vector<std::string>& value) {
    switch (id) {
    case COMMAND_SET_PLANETARIUM_VIEW:
        return number_items_problem(value, VIEW_ITEMS);
    case COMMAND_SET_TRANSITION_PARAMS:
        return number_items_problem(value, TRANSITION_ITEMS);
    case COMMAND_SET_SUBTITLE:
        return first_problem(
            {number_items_problem(value, SUBTITLE_ITEMS, true), word_items_problem(value, SUBTITLE_WORDS)});
    case COMMAND_SET_PLACE:
        return first_problem(
            {number_items_problem(value, PLACE_ITEMS, true), word_items_problem(value, PLACE_WORDS)});
    case COMMAND_SET_ALL_PLACES:
        return first_problem(
            {number_items_problem(value, PLACE_STYLE_ITEMS, true), word_items_problem(value, PLACE_WORDS)});
    case COMMAND_SET_OUTPUT_FRAMES_PARAMS:
        return first_problem(
            {number_items_problem(value, FRAME_ITEMS, true), word_items_problem(value, FRAME_WORDS)});
    case COMMAND_SET_COLORS:
        return colors_problem(value);
    case COMMAND_COPY_KEY_GROUP:
        // Only the count of names is checked here, not whether the groups exist.
        return value.size() == 2 ? std::string()
                                 : "a key group to copy and the one to copy it to were expected";
    case COMMAND_SET_ORIENTATION_FROM:
        return side_view_problem(value);
    default:
        return {};
    }
}

// Every name given to SwitchOn, SwitchOff, SwitchToggle or SwitchSet must be a switch name or an
// existing key group; the first name that is neither is reported.
std::string command_state_problem(int id, const std::vector<std::string>& value) {
    if (!is_switch_list(id)) return {};
    for (const std::string& name : value) {
        if (switch_id_of(name) < 0 && !key_group_exists(name))
            return "\"" + printable_text(name) +
                   "\" is neither a switch nor a key group; switch names were expected";
    }
    return {};
}

std::string time_of_day_problem(const kvl_time_prm& time) {
    // The seconds must lie below 60, so a fractional second such as 59.5 is accepted, while 60 is
    // refused.
    if (time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
        time.second < 60)
        return {};
    return "a time of day was expected: hours 0 to 23, minutes 0 to 59, seconds from 0 to below 60";
}

std::string date_problem(const kvl_date_prm& date) {
    // The month is checked first, so days_in and calendar_to_jd only ever receive months 1 to 12.
    if (date.month < 1 || date.month > 12) return "a month from 1 to 12 was expected";
    // Only noon on the 1st of the month is tested against the ephemerides' span.
    if (!jd_served_by_ephemerides(calendar_to_jd(date.year, date.month, 1, 12, 0, 0)))
        return "a date the ephemerides serve (3000 BC to 3000 AD) was expected";
    // For example, a month that converts back at 30 but not at 31 gives 30, so day 31 is answered
    // with "a day from 1 to 30 of that month was expected".
    const int last = days_in(date.year, date.month);
    if (date.day >= 1 && date.day <= last) return {};
    return "a day from 1 to " + std::to_string(last) + " of that month was expected";
}
