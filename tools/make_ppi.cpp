// Writes a ".ppi" trajectory of the Sun or a planet sampled from ERFA.
// usage: make_ppi BODY FIRST_JD LAST_JD SEGMENT_DAYS OUTPUT
//   BODY: Sun, Mercury, Venus, Earth_Moon_BC, Mars, Jupiter, Saturn, Uranus or Neptune
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "ppi_from_erfa.h"

namespace {

bool parse_number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    int body = -2;
    for (int i = 0; i < int(std::size(ppi_body_names)); ++i)
        if (argc == 6 && std::strcmp(argv[1], ppi_body_names[i]) == 0) body = i - 1;
    double first = 0, last = 0, span = 0;
    if (body == -2 || !parse_number(argv[2], first) || !parse_number(argv[3], last) ||
        !parse_number(argv[4], span) || !(span > 0) || !(last >= first) || (last - first) / span > 1e7) {
        std::fprintf(stderr, "usage: make_ppi BODY FIRST_JD LAST_JD SEGMENT_DAYS OUTPUT\n");
        return 2;
    }
    if (!write_ppi(argv[5], sample_ppi_trajectory(body, first, last, span))) {
        std::fprintf(stderr, "make_ppi: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
