#pragma once
// The three-letter constellation abbreviations, by the index that star records store: the order is
// part of the catalogue's format.
constexpr int CONSTELLATION_COUNT = 88;

extern const char constellation_abbreviations[CONSTELLATION_COUNT][4];

// The index of the first abbreviation equal to `text` without regard to ASCII case; 88 for none.
int constellation_index(const char* text);
// The abbreviation of 0 <= index < 88, else null.
const char* constellation_record(int index);
