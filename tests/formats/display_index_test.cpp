/*
 * Checks that an indexed record sets the own display index only with sub-type 0 and a value from 0
 * to 49, and that every other case leaves the earlier 12.
 */
#include "formats/display_index.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(DisplayIndex, OwnIndexOnlyFromAnIndexRecordWithinTheMachineList) {
    const struct {
        uint8_t sub_type;
        int32_t value;
        bool taken;
    } cases[] = {{0, 3, true},   {0, 0, true},          {0, 49, true}, {0, 50, false},
                 {0, -1, false}, {0, INT32_MIN, false}, {1, 7, false}};
    for (const auto& c : cases) {
        set_own_display_index(12);
        indexed_value_record record;
        record.sub_type = c.sub_type;
        record.value = c.value;
        EXPECT_EQ(set_own_index_from_record(record), c.taken) << int(c.sub_type) << " " << c.value;
        EXPECT_EQ(own_display_index(), c.taken ? c.value : 12);
    }
    // The index outlives this test, so it is put back to 0 for the tests after it.
    set_own_display_index(0);
}

}  // namespace
