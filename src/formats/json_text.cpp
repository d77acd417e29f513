/*
 * Copies a JSON text piece by piece (a whole string, a whole number, else one byte), keeping every
 * byte except two kinds of value. A string with bytes that are not UTF-8 becomes a string that
 * opens with NUL and \1, followed by a description of its first bad byte. A number too large for a
 * double becomes a string that opens with NUL, followed by the number as written. text_place
 * follows the line as the scan moves. json_mark_of and json_mark_text then recognise those
 * openings in parsed values and strip them.
 */
#include "formats/json_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include <nlohmann/json.hpp>

#include "formats/printable_text.h"
#include "formats/unicode.h"

namespace {

constexpr char MARK = '\0';
constexpr char BAD_TEXT = '\1';

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A number token that the parser would refuse as beyond a double (and not as too small, which it
// reads as 0).
bool beyond_double(std::string_view token) {
    double value = 0;
    // from_chars reports result_out_of_range both above and below a double's range, and accept
    // tells the two apart. "1e400" counts here; "1e-400" does not.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc::result_out_of_range && end == token.data() + token.size() &&
           !nlohmann::json::accept(token);
}

// The place of a byte in the text: its line and its byte in that line, both counted from 1.
struct text_place {
    size_t line = 1;
    size_t line_start = 0;

    void pass(std::string_view text, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (text[i] == '\n') ++line, line_start = i + 1;
    }
};

// A JSON string whose content is `phrase` after the mark.
std::string marked_string(char kind, std::string_view phrase) {
    std::string out = "\"\\u0000";
    if (kind == BAD_TEXT) out += "\\u0001";
    for (const char c : phrase) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string bad_text_phrase(std::string_view content, size_t bad, const text_place& at, size_t content_at) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(content[bad]));
    // If a string opens at byte 100 of a line that starts at byte 90, and its bad byte is at index
    // 3, the byte is 101 + 3 - 90 + 1 = 15.
    return "\"" + printable_text(content, 40) + "\", whose byte " + byte + " at line " +
           std::to_string(at.line) + ", byte " + std::to_string(content_at + bad - at.line_start + 1) +
           " is no UTF-8";
}

// A string followed, past blanks, by ":" names a member.
bool names_member(std::string_view text, size_t after) {
    while (after < text.size() &&
           (text[after] == ' ' || text[after] == '\t' || text[after] == '\r' || text[after] == '\n'))
        ++after;
    return after < text.size() && text[after] == ':';
}

}  // namespace

std::string json_text_for_parser(std::string_view text, std::vector<std::string>* bad_texts,
                                 json_token_lines* lines) {
    std::string out;
    out.reserve(text.size());
    text_place place;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i + 1;
        bool closed_string = false;
        if (text[i] == '"') {
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            closed_string = end < text.size();
            end = std::min(end + 1, text.size());
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            while (end < text.size() && is_number_char(text[end])) ++end;
        }
        const std::string_view piece = text.substr(i, end - i);
        // A '{' is noted only where it begins a piece, so braces inside strings are never counted.
        if (lines && text[i] == '{') lines->objects.push_back(int(place.line));
        if (lines && closed_string && names_member(text, end)) lines->members.push_back(int(place.line));
        // A string left open is a fault of the text, which the parser names.
        const std::string_view content =
            closed_string ? piece.substr(1, piece.size() - 2) : std::string_view();
        const size_t bad = first_invalid_utf8(content);
        if (closed_string && bad != std::string_view::npos) {
            // The place moves to the bad byte first, so the phrase reports that byte's line and
            // line start; it then moves on to the piece's end.
            place.pass(text, i, i + 1 + bad);
            const std::string phrase = bad_text_phrase(content, bad, place, i + 1);
            out += marked_string(BAD_TEXT, phrase);
            if (bad_texts) bad_texts->push_back(phrase);
            place.pass(text, i + 1 + bad, end);
        } else {
            if (piece.size() > 1 && piece[0] != '"' && beyond_double(piece))
                out += marked_string(MARK, piece);
            else
                out += piece;
            place.pass(text, i, end);
        }
        i = end;
    }
    return out;
}

json_mark json_mark_of(std::string_view value) {
    if (value.empty() || value[0] != MARK) return json_mark::none;
    // The second byte tells the two marks apart; json_mark_text strips one byte or two
    // accordingly.
    return value.size() > 1 && value[1] == BAD_TEXT ? json_mark::bad_text : json_mark::huge_number;
}

std::string_view json_mark_text(std::string_view value) {
    switch (json_mark_of(value)) {
    case json_mark::huge_number:
        return value.substr(1);
    case json_mark::bad_text:
        return value.substr(2);
    default:
        return value;
    }
}
