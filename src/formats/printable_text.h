#pragma once
// Text from a damaged file or a peer shown in one line of a report: readable UTF-8 stays, every
// control byte and every byte that is no part of a valid UTF-8 sequence becomes "\xNN", and a long
// text is cut with "...". A terminal is never handed a raw byte of the input.
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t PRINTABLE_TEXT_LIMIT = 80;  // bytes of the input shown

std::string printable_text(std::string_view text, size_t limit = PRINTABLE_TEXT_LIMIT);

// True when `text` is a line a text file may hold: well-formed UTF-8 with no control byte but tab
// and carriage return. Junk in place of a text file fails this on nearly every line.
bool is_text_line(std::string_view text);
