/*
 * Turns hip_record values into catalogue bytes and puts bytes or text into files for the tests.
 * hip_bytes writes each field in the struct's order, with no padding, and write_file reports
 * nothing when a file cannot be opened.
 */
#pragma once
// Writers of the star catalogue's files for the tests: 45-byte little-endian records of the main
// catalogue, and the text files as given.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A test sets only the fields it checks; the others keep these defaults.
struct hip_record {
    int32_t hip = 1;
    float ra = 0, dec = 0, parallax = 100, parallax_error = 1;
    float unused1 = 0, unused2 = 0;
    float v = 5, bv = 0.65f;
    uint8_t spectral_class = 'G';
    int8_t spectral_subclass = 2;
    uint8_t multiple = 0;
    int16_t flamsteed = -1;
    uint8_t bayer = 255;
    int8_t bayer_index = -1;
    uint8_t constellation = 255;
    uint8_t component = ' ';
};

// The bytes go through a 4-byte buffer, so `size` must be at most 4; callers pass 4 or 2.
inline void put_le(std::vector<unsigned char>& out, const void* value, size_t size) {
    unsigned char bytes[4];
    std::memcpy(bytes, value, size);
    // The tests run on little-endian machines only; the catalogue is little-endian.
    out.insert(out.end(), bytes, bytes + size);
}

// Each record is 4 + 8 × 4 + 3 + 2 + 4 = 45 bytes, so two records give 90. A signed byte keeps its
// bit pattern: -1 is written as 255.
inline std::vector<unsigned char> hip_bytes(const std::vector<hip_record>& records) {
    std::vector<unsigned char> out;
    for (const hip_record& r : records) {
        put_le(out, &r.hip, 4);
        for (float f : {r.ra, r.dec, r.parallax, r.parallax_error, r.unused1, r.unused2, r.v, r.bv})
            put_le(out, &f, 4);
        for (uint8_t b : {r.spectral_class, uint8_t(r.spectral_subclass), r.multiple}) out.push_back(b);
        put_le(out, &r.flamsteed, 2);
        for (uint8_t b : {r.bayer, uint8_t(r.bayer_index), r.constellation, r.component}) out.push_back(b);
    }
    return out;
}

inline void write_file(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    // With size 0 the "wb" open alone leaves an empty file.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void write_text(const std::string& path, const std::string& text) {
    write_file(path, text.data(), text.size());
}
