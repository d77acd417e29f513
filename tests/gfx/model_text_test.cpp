#include <gtest/gtest.h>

#include <cmath>

#include "gfx/model_text.h"

namespace {

TEST(ModelText, TokensAreSplitAtRunsOfBlanksAndTabs) {
    std::vector<std::string_view> tokens{"stale"};
    split_model_tokens(" \tf  1/2/3\t\t4//5 6 ", tokens);
    EXPECT_EQ(tokens, (std::vector<std::string_view>{"f", "1/2/3", "4//5", "6"}));
    split_model_tokens(" \t ", tokens);
    EXPECT_TRUE(tokens.empty());
}

TEST(ModelText, NumbersAreReadLikeTheStandardConversionsButNeverAsNaNOrInfinity) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } floats[] = {
        {"1.5", true, 1.5f},  {"+2", true, 2},    {"-.5e1", true, -5},     {"1.5abc", true, 1.5f},
        {"5.", true, 5},      {"1e-50", true, 0}, {"-1e-60", true, 0},     {"3e38", true, 3e38f},
        {"", false, 0},       {"abc", false, 0},  {"--1", false, 0},       {"+-1", false, 0},
        {"nan", false, 0},    {"inf", false, 0},  {"-infinity", false, 0}, {"1e39", false, 0},
        {"-1e400", false, 0}, {"+", false, 0},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(c.text);
        float value = 42;
        ASSERT_EQ(parse_model_float(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 42);
    }
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        {"7", true, 7},  {"+7", true, 7}, {"-3", true, -3},          {"3abc", true, 3},
        {"x", false, 0}, {"", false, 0},  {"99999999999", false, 0}, {"++1", false, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        int value = 42;
        ASSERT_EQ(parse_model_int(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 42);
    }
}

}  // namespace
