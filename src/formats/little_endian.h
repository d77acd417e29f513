#pragma once
// Little-endian fields of the binary formats, independent of the host's byte order.
#include <cstdint>

inline uint16_t get_u16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t get_u32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void put_u16(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void put_u32(unsigned char* p, uint32_t v) {
    put_u16(p, v);
    put_u16(p + 2, v >> 16);
}
