/*
 * Turns the argument text of one script command line into a command object and appends it to a
 * list, refusing bad input with std::invalid_argument. build_from_text picks a converter by the
 * row's parameter type, and limited checks the converted value against command_value_problem. A
 * converter with no specific wording throws with an empty message. parse_command_line then
 * replaces that message with expected_form's sentence for the parameter type, and passes any
 * non-empty message on unchanged. parse_command_into_set is the quiet entry point: it looks the
 * row up by name and swallows these refusals.
 */
#include "script/command_parser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "formats/key_data.h"
#include "formats/number_reader.h"
#include "formats/printable_text.h"
#include "script/argument_converters.h"
#include "script/command_builder.h"
#include "script/command_limits.h"
#include "script/keywords.h"
#include "script/object_table.h"
#include "script/text_helpers.h"
#include "script/time_text.h"

namespace {

using command_ptr = std::shared_ptr<kvl_command_base>;

// An empty problem is allowed: parse_command_line takes an empty message to mean "say what form
// was expected" and fills it from expected_form.
[[noreturn]] void refuse(const std::string& problem) {
    throw std::invalid_argument(problem);
}

// Returns the value untouched when command_value_problem finds nothing, so a check can wrap a
// converter call inline; otherwise it refuses with that problem's text.
template <class T>
const T& limited(int id, const T& value) {
    if (std::string problem = command_value_problem(id, value); !problem.empty()) refuse(problem);
    return value;
}

// A whole number, which a file may write with a fraction or an exponent ("1e3"). Its value meets
// the command's limit before it must fit an int, so that "1e300" is named as the number it is.
int parse_whole_number(int id, std::string_view text) {
    double number = 0;
    // Text that is no number at all is refused with an empty message, which becomes "a whole
    // number was expected".
    if (!read_whole_number(text, number)) refuse("");
    limited(id, number);
    int value = 0;
    // A number that passed the limit check but that the int read still refuses gets the same
    // generic whole-number message.
    if (!read_whole_number(text, value)) refuse("");
    return value;
}

std::vector<kvl_prm_pair> parse_pair_list(std::string_view text) {
    std::vector<kvl_prm_pair> pairs;
    // Items without a colon, or with an empty key before it, are dropped without a message, and
    // only the first two parts are used: "A:1, :2, B" gives just {A, 1}.
    for (const std::string& item : split_key_value(text, ",", TRIM_SET)) {
        std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
        if (parts.size() >= 2 && !parts[0].empty())
            pairs.push_back({std::move(parts[0]), std::move(parts[1])});
    }
    return pairs;
}

int parse_object_index(std::string_view key) {
    const int index = find_object_index(std::string(key));
    // A negative index means no object has that key; the key appears in the message through
    // printable_text.
    if (index < 0) refuse("no object is named \"" + printable_text(key) + "\"; an object key was expected");
    return index;
}

// A general keyword is taken as a scale preset, which sets ten times its distance; anything else,
// and a keyword whose value is no preset, is read as a number.
double parse_scale(std::string_view text) {
    const auto& keywords = general_keywords.entries;
    // Looks the text up among the general keywords. Only a value from 0 to SCALE_PRESET_COUNT−1
    // counts as a preset, so other keywords fall through to the number reader, as does any text
    // that is not a keyword.
    const auto found = std::ranges::find(keywords, text, &kvl_bind_entry<int>::keyword);
    if (found != keywords.end() && found->value >= 0 && found->value < SCALE_PRESET_COUNT)
        return scale_preset_distance(found->value);
    return parse_double_prm(text);
}

// A JD in UT whose TT is still a number.
double parse_jd_ut(std::string_view text) {
    const double jd = parse_double_prm(text);
    // The empty message becomes "a Julian date was expected"; a UT date whose conversion to TT is
    // infinite or NaN is refused here, before any limit check.
    if (!std::isfinite(jd_ut_to_tt(jd))) throw std::invalid_argument("");
    return jd;
}

// Each keyword once, in table order.
std::string keyword_list(std::span<const kvl_bind_entry<int>> entries, bool (*wanted)(std::string_view)) {
    std::string list;
    std::vector<std::string_view> listed;
    for (const auto& entry : entries) {
        // Skips words the filter rejects and any word already listed, so a keyword that appears in
        // several table rows is named once, at the place of its first row.
        if (!wanted(entry.keyword) || std::ranges::find(listed, entry.keyword) != listed.end()) continue;
        listed.push_back(entry.keyword);
        list += (list.empty() ? "" : ", ") + std::string(entry.keyword);
    }
    return list;
}

// The general keywords that mean something to a keyword command, by the words they start with.
struct keyword_family {
    int id;
    bool (*member)(std::string_view keyword);
};

bool brightness_word(std::string_view k) {
    return k == "BRIGHTEN" || k == "DARKEN" || k == "DEFAULT";
}
bool speed_word(std::string_view k) {
    return k == "FASTER" || k == "SLOWER" || k == "DEFAULT";
}

// Commands listed here accept only their own family of general keywords; any other keyword command
// takes every general keyword.
constexpr keyword_family KEYWORD_FAMILIES[] = {
    {COMMAND_ENTER_SUBMODE, [](std::string_view k) { return k.starts_with("SUBMODE_"); }},
    {COMMAND_START_ANIMATION, [](std::string_view k) { return k.starts_with("ANIMATION_"); }},
    {COMMAND_SET_TITLE_PAGE, [](std::string_view k) { return k.starts_with("TITLE_PAGE_"); }},
    {COMMAND_CHANGE_STAR_BRIGHTNESS, brightness_word},
    {COMMAND_CHANGE_MW_BRIGHTNESS, brightness_word},
    {COMMAND_CHANGE_HALPHA_BRIGHTNESS, brightness_word},
    {COMMAND_CHANGE_SPEED, speed_word},
    {COMMAND_OPEN_3D_CHART, [](std::string_view k) { return k.starts_with("3D_CHART_"); }},
};

int parse_keyword(const command_bind& row, std::string_view text) {
    const auto family = std::ranges::find(KEYWORD_FAMILIES, row.command_id, &keyword_family::id);
    // Without a family, whatever get_value does with a word it does not know stands as is.
    if (family == std::end(KEYWORD_FAMILIES)) return general_keywords.get_value(text);
    try {
        // The family test comes first, so a real general keyword from another family, such as
        // FASTER for a brightness command, is refused like an unknown word. A member that
        // get_value rejects ends in the same refusal.
        if (family->member(text)) return general_keywords.get_value(text);
    } catch (const std::invalid_argument&) {
    }
    // refuse does not return, so no return statement is needed after it.
    refuse("one of " + keyword_list(general_keywords.entries, family->member) + " was expected");
}

std::string mode_values_text(int mode) {
    const kvl_bind<int> own = mode_value_keywords(mode);
    // A mode without keywords of its own gets a generic phrase rather than an empty "one of" list.
    if (own.entries.empty()) return "a value keyword of the mode";
    return "one of " + keyword_list(own.entries, [](std::string_view) { return true; });
}

int parse_mode_keyword(int mode, std::string_view text) {
    try {
        // The conversion's own message is dropped and replaced by the list of the mode's value
        // keywords.
        return mode_keyword_value(mode, text);
    } catch (const std::invalid_argument&) {
        refuse(mode_values_text(mode) + " was expected");
    }
}

mode_option parse_mode_option(std::string_view text) {
    const std::vector<std::string> items = split_key_value(text, ",", TRIM_SET);
    // Exactly two items, as in "MODE, VALUE"; a missing or extra item is refused before either
    // item is looked up.
    if (items.size() != 2)
        refuse("a mode name and one of its value keywords, separated by a comma, were expected");
    int mode = 0;
    try {
        // The mode is resolved first because the value keyword is looked up within that mode.
        mode = mode_index_of(items[0]);
    } catch (const std::invalid_argument&) {
        refuse("no mode is named \"" + printable_text(items[0]) + "\"; one of " +
               keyword_list(mode_names.entries, [](std::string_view) { return true; }) + " was expected");
    }
    return {mode, parse_mode_keyword(mode, items[1])};
}

kvl_time_prm parse_time(std::string_view text) {
    kvl_time_prm t = parse_time_prm(text);
    // Fields that parse but lie outside a calendar's range, such as 25:00:00, are refused with
    // time_of_day_problem's text.
    if (std::string problem = time_of_day_problem(t); !problem.empty()) refuse(problem);
    return t;
}

kvl_date_prm parse_date(std::string_view text) {
    kvl_date_prm d = parse_date_prm(text);
    // Likewise for a date that parses but has, for example, month 13.
    if (std::string problem = date_problem(d); !problem.empty()) refuse(problem);
    return d;
}

std::string parse_time_span(std::string_view text) {
    std::string span(text);
    // The text is kept as written; only its form is checked here.
    if (!is_time_span(span))
        refuse("a time span was expected: a number of seconds, or one with a unit s, m, h or d");
    return span;
}

// What a text that does not convert was meant to be, by parameter type.
std::string expected_form(int param_type) {
    // Gives the wording for refusals with an empty message. The default covers parameter types
    // without a script form, so their refusal says that instead of naming a format.
    switch (param_type) {
    case PARAM_INT:
        return "a whole number was expected";
    case PARAM_FLOAT:
    case PARAM_DOUBLE:
        return "a number was expected";
    case PARAM_VECTOR2F:
    case PARAM_VECTOR2D:
        return "two numbers separated by a comma were expected";
    case PARAM_VECTOR3D:
        return "three numbers separated by commas were expected";
    case PARAM_QUATERNION:
        return "four numbers w, x, y, z separated by commas were expected";
    case PARAM_TIME_OF_DAY:
        return "a time of day hours:minutes:seconds was expected";
    case PARAM_DATE:
        return "a date year/month/day was expected";
    case PARAM_DATE_TIME:
        return "a date and time year/month/day hours:minutes:seconds, then the zone in hours or nothing, "
               "was expected";
    case PARAM_SCALE:
        return "a number or a scale preset (10MKM, 1AU ... 10GLY) was expected";
    case PARAM_JD_UT:
        return "a Julian date was expected";
    case PARAM_KEYWORD:
        return "a keyword was expected";
    default:
        return "this command cannot be written in a command file";
    }
}

command_ptr build_from_text(const command_bind& row, std::string_view text, bool in_sequence) {
    const int id = row.command_id;
    switch (row.param_type) {
    case PARAM_NONE:
        if (!text.empty()) refuse("no argument was expected");
        return build_command(row);
    case PARAM_STRING:
        // COMMAND_ADVANCE_TIME's text must be a time span; every other string command takes the
        // text as given.
        if (id == COMMAND_ADVANCE_TIME) return build_command(row, parse_time_span(text));
        return build_command(row, std::string(text));
    case PARAM_STRING_LIST:
        // The split items are checked as one list, so rules that span items, such as
        // CopyKeyGroup's two groups, apply before the command is built.
        return build_command(row, limited(id, split_key_value(text, ",", TRIM_SET)));
    case PARAM_PAIR_LIST:
        return build_command(row, parse_pair_list(text));
    case PARAM_INT:
        // The int is checked again after parse_whole_number has checked its double form.
        return build_command(row, limited(id, parse_whole_number(id, text)));
    case PARAM_FLOAT:
        return build_command(row, limited(id, parse_float_e(text)));
    case PARAM_DOUBLE:
        return build_command(row, limited(id, parse_double_prm(text)));
    case PARAM_VECTOR2F:
        return build_command(row, limited(id, parse_vector2f_prm(text)));
    case PARAM_VECTOR2D:
        // Vectors of doubles, pair lists and mode options are built without a value-limit check.
        return build_command(row, parse_vector2d_prm(text));
    case PARAM_VECTOR3D:
        return build_command(row, parse_vector3d_prm(text));
    case PARAM_QUATERNION:
        return build_command(row, limited(id, parse_quaternion_prm(text)));
    case PARAM_MODE_OPTION:
        return build_command(row, parse_mode_option(text));
    case PARAM_TIME_OF_DAY:
        return build_command(row, parse_time(text));
    case PARAM_DATE:
        return build_command(row, parse_date(text));
    case PARAM_KEYWORD:
        return build_command(row, parse_keyword(row, text));
    case PARAM_TARGET_NAME:
    case PARAM_VIEW_TARGET_NAME:
        // Names are resolved to object-table indices while parsing; in_sequence reaches only these
        // two parameter types.
        return build_command(row, parse_object_index(text), in_sequence);
    case PARAM_DATE_TIME:
        // Every date-time is checked against SetTime's limits, whatever the row's own id.
        return build_command(row, limited(COMMAND_SET_TIME, parse_date_time_prm(text)));
    case PARAM_SCALE:
        return build_command(row, limited(id, parse_scale(text)));
    case PARAM_JD_UT: {
        // Checked in two steps: parse_jd_ut refuses a UT date whose TT is not finite, then the TT
        // value meets SetTime's limits, while the command itself receives the UT date.
        const double jd = parse_jd_ut(text);
        limited(COMMAND_SET_TIME, jd_ut_to_tt(jd));
        return build_command(row, jd);
    }
    default:
        // The keyword of one mode; the types without a script form throw here.
        const int mode = mode_of_param_type(row.param_type);
        return build_command(row, parse_mode_keyword(mode, text));
    }
}

// An odd number of double quotes leaves a string open to the end of the command.
bool string_left_open(std::string_view text) {
    // Say("hi) has one quote, so its string is open; "a" "b" has four, so it is closed. Every
    // quote character counts, whatever precedes it.
    return std::ranges::count(text, '"') % 2 != 0;
}

}  // namespace

void parse_command_line(kvl_command_set& set, const command_bind& row, std::string_view arguments,
                        bool in_sequence, std::shared_ptr<const command_source> source) {
    // Checked before the try block, so this refusal keeps its own message and is not rewritten.
    if (string_left_open(arguments)) refuse("a string is left open: a closing \" was expected");
    try {
        // The command is appended only after building succeeds, so a throw leaves the list as it
        // was.
        command_ptr command = build_from_text(row, arguments, in_sequence);
        command->source = std::move(source);
        set.commands.push_back(std::move(command));
    } catch (const std::invalid_argument& e) {
        // A message that already says what was wrong is rethrown unchanged; only an empty one is
        // replaced by the expected form for the parameter type.
        if (*e.what()) throw;
        refuse(expected_form(row.param_type));
    }
}

void parse_command_into_set(kvl_command_set& set, std::string_view name, std::string_view arguments,
                            bool in_sequence) {
    const command_bind* row = find_command_bind(name);
    // An unknown name adds nothing and raises nothing; a known one is parsed without a source.
    if (!row) return;
    try {
        // Only std::invalid_argument refusals are swallowed; other exception types reach the
        // caller.
        parse_command_line(set, *row, arguments, in_sequence);
    } catch (const std::invalid_argument&) {
    }
}
