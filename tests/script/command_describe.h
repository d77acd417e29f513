/*
 * Turns commands and the per-slot command set and sequence tables into plain text, so a test can
 * compare one string instead of walking typed objects. For a single command, describe tries one
 * dynamic_cast per known value type and formats the value that matches with text_of. The list and
 * slot forms join those lines. describe_slot reads the name lists and the global
 * command_set_tables and sequence_tables for one slot, so its text shows whatever was loaded into
 * that slot before the call.
 */
#pragma once
// Built commands and command tables written out as text, so that a test can state what a line or a
// file must give as one readable expectation.
#include <cstdio>
#include <string>
#include <vector>

#include "script/command.h"
#include "script/command_set.h"
#include "script/command_set_tables.h"

namespace describe_detail {

// Uses %g at the given number of significant digits. At 7 digits a float 0.1f prints as 0.1; at 10
// digits the same value would show its float error as 0.1000000015.
inline std::string number(double v, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

inline std::string text_of(const std::string& v) {
    return '"' + v + '"';
}
// Elements are joined with '|' and nothing is escaped, so ["a|b"] and ["a", "b"] print the same
// text.
inline std::string text_of(const std::vector<std::string>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "|" : "") + v[i];
    return out + "]";
}
// Each pair prints as key=value, separated by ';', so {{"k","v"},{"x","1"}} gives {k=v;x=1}.
inline std::string text_of(const std::vector<kvl_prm_pair>& v) {
    std::string out = "{";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ";" : "") + v[i].key + "=" + v[i].value;
    return out + "}";
}
// The type word lets an expectation tell an int 2 from a float 2 or a double 2, which would
// otherwise print alike.
inline std::string text_of(int v) {
    return "int " + std::to_string(v);
}
inline std::string text_of(float v) {
    return "float " + number(v, 7);
}
inline std::string text_of(double v) {
    return "double " + number(v, 10);
}
// Vectors carry no type word; the float forms use 7 digits and the double forms 10, so
// vector2<float>{1, 2} prints (1, 2).
inline std::string text_of(const vector2<float>& v) {
    return "(" + number(v.x, 7) + ", " + number(v.y, 7) + ")";
}
inline std::string text_of(const vector2<double>& v) {
    return "(" + number(v.x, 10) + ", " + number(v.y, 10) + ")";
}
inline std::string text_of(const vector3<double>& v) {
    return "(" + number(v.x, 10) + ", " + number(v.y, 10) + ", " + number(v.z, 10) + ")";
}
// Prints w first, then x, y and z.
inline std::string text_of(const quaternion<double>& q) {
    return "q(" + number(q.w, 10) + ", " + number(q.x, 10) + ", " + number(q.y, 10) + ", " + number(q.z, 10) +
           ")";
}
inline std::string text_of(const mode_option& o) {
    return "mode " + std::to_string(o.mode) + "=" + std::to_string(o.value);
}
inline std::string text_of(const kvl_time_prm& t) {
    return "time " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + number(t.second, 10);
}
inline std::string text_of(const kvl_date_prm& d) {
    return "date " + std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day);
}

// Writes out only when the command is exactly a kvl_command<T>. It returns whether the cast
// matched, so the caller can chain calls with ||.
template <class T>
bool describe_as(const kvl_command_base& command, std::string& out) {
    const auto* typed = dynamic_cast<const kvl_command<T>*>(&command);
    if (typed) out = std::to_string(typed->id) + " " + text_of(typed->value);
    return typed != nullptr;
}

}  // namespace describe_detail

// "<id> <value>", "none <id>" for a command without a value.
inline std::string describe(const kvl_command_base& command) {
    using namespace describe_detail;
    // "?" is what remains for a command whose value type is in none of the casts below.
    std::string out = "?";
    // Tested first because a command without a value has nothing for text_of to print.
    if (const auto* plain = dynamic_cast<const kvl_command_no_param*>(&command))
        return "none " + std::to_string(plain->id);
    // The || chain stops at the first type that matches. A describe_as that fails leaves out
    // untouched.
    describe_as<std::string>(command, out) || describe_as<std::vector<std::string>>(command, out) ||
        describe_as<std::vector<kvl_prm_pair>>(command, out) || describe_as<int>(command, out) ||
        describe_as<float>(command, out) || describe_as<double>(command, out) ||
        describe_as<vector2<float>>(command, out) || describe_as<vector2<double>>(command, out) ||
        describe_as<vector3<double>>(command, out) || describe_as<quaternion<double>>(command, out) ||
        describe_as<mode_option>(command, out) || describe_as<kvl_time_prm>(command, out) ||
        describe_as<kvl_date_prm>(command, out);
    return out;
}

// One line per command, indented.
inline std::string describe(const command_list& commands) {
    std::string out;
    // Each entry is dereferenced, so the list must hold no null entries.
    for (const auto& command : commands) out += "  " + describe(*command) + "\n";
    return out;
}

// Everything a slot holds: the name lists in order, then each set and sequence.
inline std::string describe_slot(int slot) {
    std::string out;
    for (int i = 0; i < command_set_name_count(slot); ++i)
        out += "set name " + command_set_name_at(slot, i) + "\n";
    for (int i = 0; i < sequence_name_count(slot); ++i)
        out += "sequence name " + sequence_name_at(slot, i) + "\n";
    // Each set prints a heading with its menu flag, followed by its commands indented by two
    // spaces.
    for (const auto& [name, set] : command_set_tables[slot])
        out += "set " + name + " flag " + std::to_string(set.menu_flag) + "\n" + describe(set.commands);
    for (const auto& [name, sequence] : sequence_tables[slot]) {
        out += "sequence " + name + " flag " + std::to_string(sequence.menu_flag) + "\n";
        // Each step prints its kind, its duration at 7 digits and its frame range first..last,
        // then its own commands.
        for (const seq_command_set& step : sequence.steps)
            out += " step kind " + std::to_string(step.kind) + " duration " +
                   describe_detail::number(step.duration, 7) + " frames " + std::to_string(step.first_frame) +
                   ".." + std::to_string(step.last_frame) + "\n" + describe(step.commands.commands);
        // The " at exit" line is written for every sequence, even one whose at-exit list is empty.
        out += " at exit\n" + describe(sequence.at_exit.commands);
    }
    return out;
}
