#pragma once
// The JSON parser drops a whole text at one string with a byte that is no UTF-8, or at one number
// beyond a double ("1e400"). Before it parses a data file, each such value becomes a marked string,
// a NUL and what it stands for, so that a reader names the value that holds it, reads it as a value of
// the wrong type and reads the rest of the file. No text of these files begins with a NUL.
#include <string>
#include <string_view>
#include <vector>

// The lines (from 1) of a JSON text's objects (each "{" outside strings) and of its member names (a
// string followed by ":"), each in text order: the order in which a parser meets them.
struct json_token_lines {
    std::vector<int> objects;
    std::vector<int> members;
};

// `text` with those values marked; every other byte as it stands, so that every other fault of the
// text still fails the parser. Each string marked is described in `bad_texts` when given, as
// json_mark_text describes it, and the lines of objects and members are noted in `lines` when given.
std::string json_text_for_parser(std::string_view text, std::vector<std::string>* bad_texts = nullptr,
                                 json_token_lines* lines = nullptr);

enum class json_mark {
    none,         // a string as the file has it
    huge_number,  // a number beyond a double
    bad_text,     // a string with a byte that is no UTF-8
};
json_mark json_mark_of(std::string_view value);
// The number as the file has it, or the string named with the line and byte of its first byte that is
// no UTF-8: "\"Tok\xFFyo\", whose byte 0xFF at line 5, byte 23 is no UTF-8" (printed safely);
// `value` itself when it is no mark.
std::string_view json_mark_text(std::string_view value);
