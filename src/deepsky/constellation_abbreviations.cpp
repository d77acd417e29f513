/*
 * Maps between constellation indices and their abbreviations by a linear scan with ASCII case
 * folding. The table is not alphabetical, so an index can be looked up only through this table.
 */
#include "deepsky/constellation_abbreviations.h"

const char constellation_abbreviations[CONSTELLATION_COUNT][4] = {
    "And", "Mon", "Sgr", "Del", "Ind", "Psc", "Lep", "Boo", "Hya", "Eri", "Tau", "CMa", "Lup", "UMa", "Vir",
    "Ari", "Ori", "Pic", "Cas", "Dor", "Cnc", "Com", "Cha", "Crv", "CrB", "Tuc", "Aur", "Cam", "Pav", "Cet",
    "Cep", "Cen", "Mic", "CMi", "Equ", "Vul", "UMi", "LMi", "Crt", "Lyr", "Cir", "Ara", "Sco", "Tri", "Leo",
    "Nor", "Sct", "Cae", "Scl", "Gru", "Men", "Lib", "Lac", "Hor", "Vol", "Pup", "Mus", "Cyg", "Oct", "Col",
    "Aps", "Gem", "Peg", "Ser", "Oph", "Her", "Per", "Vel", "Tel", "Phe", "Ant", "Aqr", "Hyi", "Cru", "PsA",
    "CrA", "TrA", "Sge", "Cap", "Lyn", "Pyx", "Dra", "Car", "CVn", "Ret", "For", "Sex", "Aql",
};

namespace {

// Folds only the ASCII letters A to Z; every other byte is compared unchanged.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Both strings must end at the same place: "An" and "ANDX" do not match "And".
bool equal_folded(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (folded(*a) != folded(*b)) return false;
    return *a == *b;
}

}  // namespace

// A null text gives the same answer as no match, 88.
int constellation_index(const char* text) {
    if (!text) return CONSTELLATION_COUNT;
    for (int i = 0; i < CONSTELLATION_COUNT; ++i)
        if (equal_folded(constellation_abbreviations[i], text)) return i;
    return CONSTELLATION_COUNT;
}

const char* constellation_record(int index) {
    return index >= 0 && index < CONSTELLATION_COUNT ? constellation_abbreviations[index] : nullptr;
}
