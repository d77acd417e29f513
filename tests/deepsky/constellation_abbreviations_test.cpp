/*
 * Checks that an abbreviation is looked up regardless of case, that an unknown one gives 88, and
 * that record numbers outside 0 to 87 give null.
 */
#include "deepsky/constellation_abbreviations.h"

#include <gtest/gtest.h>

namespace {

TEST(ConstellationAbbreviations, IndexAndRecord) {
    EXPECT_EQ(constellation_index("ori"), 16);
    EXPECT_EQ(constellation_index("AND"), 0);
    EXPECT_EQ(constellation_index("Aql"), 87);
    EXPECT_EQ(constellation_index("XYZ"), 88);
    EXPECT_STREQ(constellation_record(57), "Cyg");
    EXPECT_EQ(constellation_record(88), nullptr);
    EXPECT_EQ(constellation_record(-1), nullptr);
}

}  // namespace
