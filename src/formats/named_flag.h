#pragma once
// A record of a flag byte followed by a fixed-size name, as received records carry them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/key_data.h"

template <size_t N>
struct named_flag {
    uint8_t flag = 0;
    char name[N] = {};
};

// Kept as it is while the flag is set and the name is `name` (ASCII letters without case);
// otherwise `name` is copied in, cut to the field, and the flag cleared.
template <size_t N>
void renew_named_flag(named_flag<N>& record, std::string_view name) {
    static_assert(N > 0);
    const std::string_view current(record.name, std::find(record.name, record.name + N, '\0') - record.name);
    if (record.flag && equal_ignoring_case(current, name)) return;
    const size_t length = std::min(name.size(), N - 1);
    std::copy_n(name.data(), length, record.name);
    std::fill(record.name + length, record.name + N, '\0');
    record.flag = 0;
}
