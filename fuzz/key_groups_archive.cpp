#include "formats/key_groups.h"

// The first byte picks the map, as the record's tag does; the rest is the record body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const key_group_kind kind = data[0] & 1 ? key_group_kind::system : key_group_kind::user;
    const uint8_t* cursor = data + 1;
    read_key_groups_archive(kind, cursor, data + size);
    return 0;
}
