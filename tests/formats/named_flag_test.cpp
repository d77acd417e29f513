/*
 * renew_named_flag keeps the flag and the stored spelling only when the new name equals the old
 * one ignoring case, as "MARS.JPG" does "Mars.jpg". Any other name, the empty one included, clears
 * the flag and is copied cut to fit the field. With named_flag<10> that leaves nine characters and
 * the terminator, as in "a_name_lo".
 */
#include "formats/named_flag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NamedFlag, TheSameNameKeepsASetFlagAnotherIsCopiedWithinTheField) {
    const struct {
        uint8_t flag;
        const char* before;
        const char* name;
        uint8_t flag_after;
        const char* after;
    } cases[] = {
        {1, "Mars.jpg", "MARS.JPG", 1, "Mars.jpg"},
        {0, "Mars.jpg", "Mars.jpg", 0, "Mars.jpg"},
        {1, "Mars.jpg", "Venus.jpg", 0, "Venus.jpg"},
        {1, "Mars.jpg", "", 0, ""},
        {1, "Mars.jpg", "a_name_longer_than_the_field.jpg", 0, "a_name_lo"},
    };
    for (const auto& c : cases) {
        named_flag<10> record;
        record.flag = c.flag;
        std::snprintf(record.name, sizeof record.name, "%s", c.before);
        renew_named_flag(record, c.name);
        EXPECT_EQ(record.flag, c.flag_after) << c.name;
        EXPECT_EQ(std::string(record.name), c.after);
    }
}

}  // namespace
