/*
 * Checks the low-level readers that the model and material parsers share: splitting a line into
 * tokens, reading one token as a float or an int with a result code, and reading three tokens as a
 * vector. The tables pin which spellings count as a number and which result each refusal gives.
 * Every case also checks that a refused read leaves its output as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/model_text.h"

namespace {

TEST(ModelText, TokensAreSplitAtRunsOfBlanksAndTabs) {
    // The vector starts with a stale entry to show that a split replaces the contents rather than
    // appending to them.
    std::vector<std::string_view> tokens{"stale"};
    split_model_tokens(" \tf  1/2/3\t\t4//5 6 ", tokens);
    EXPECT_EQ(tokens, (std::vector<std::string_view>{"f", "1/2/3", "4//5", "6"}));
    // A line of blanks and tabs alone gives no tokens at all.
    split_model_tokens(" \t ", tokens);
    EXPECT_TRUE(tokens.empty());
}

// A token is one number read whole, as the settings and command files read theirs.
TEST(ModelText, NumbersAreReadWholeAndNeverAsNaNOrInfinity) {
    // The four outcomes are: read; no number at all; a number that is not finite or lies outside
    // the type's range; and, for ints only, a value with a fraction.
    constexpr number_read read = number_read::read, none = number_read::not_a_number,
                          beyond = number_read::out_of_range, fraction = number_read::not_whole;
    struct Case {
        const char* text;
        number_read result;
        float value;
    } floats[] = {
        {"1.5", read, 1.5f}, {"+2", read, 2},          {"-.5e1", read, -5}, {"1e1", read, 10},
        {"10.0", read, 10},  {"+10", read, 10},        {"10.", read, 10},   {"1e-50", read, 0},
        {"-1e-60", read, 0}, {"3e38", read, 3e38f},    {"1.5abc", none, 0}, {"5abc", none, 0},
        {"0x10", none, 0},   {"0,5", none, 0},         {"", none, 0},       {"abc", none, 0},
        {"--1", none, 0},    {"+-1", none, 0},         {"+", none, 0},      {"nan", beyond, 0},
        {"inf", beyond, 0},  {"-infinity", beyond, 0}, {"1e39", beyond, 0}, {"-1e400", beyond, 0},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(c.text);
        // 42 is a sentinel: any result but read must leave it unchanged. Note that "1e-50"
        // underflows to a read 0, while "1e39" lies past the float range and is refused.
        float value = 42;
        ASSERT_EQ(parse_model_float(c.text, value), c.result);
        EXPECT_EQ(value, c.result == read ? c.value : 42);
    }
    // Ints take exponents and zero fractions, so "1e3" gives 1000 and "10." gives 10; "2.5" is
    // refused as not whole, and "1e10" as past the int range.
    struct IntCase {
        const char* text;
        number_read result;
        int value;
    } ints[] = {
        {"7", read, 7},
        {"+7", read, 7},
        {"-3", read, -3},
        {"1e3", read, 1000},
        {"10.0", read, 10},
        {"10.", read, 10},
        {"3abc", none, 0},
        {"0x10", none, 0},
        {"x", none, 0},
        {"", none, 0},
        {"++1", none, 0},
        {"2.5", fraction, 0},
        {"99999999999", beyond, 0},
        {"1e10", beyond, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        int value = 42;
        ASSERT_EQ(parse_model_int(c.text, value), c.result);
        EXPECT_EQ(value, c.result == read ? c.value : 42);
    }
}

TEST(ModelText, AVectorIsReadWhollyOrNamesItsFirstBadToken) {
    const std::string_view tokens[] = {"1", "5abc", "0x10"};
    vector3<float> v{7, 7, 7};
    std::string fault;
    EXPECT_FALSE(get_vector3(tokens, v, fault));
    // The vector is left untouched although its first token read, and the fault names only "5abc",
    // not the later "0x10".
    EXPECT_EQ(v, (vector3<float>{7, 7, 7}));
    EXPECT_EQ(fault, "\"5abc\" is not a number");
    const std::string_view good[] = {"1e1", "+2", "3."};
    EXPECT_TRUE(get_vector3(good, v, fault));
    EXPECT_EQ(v, (vector3<float>{10, 2, 3}));
}

}  // namespace
