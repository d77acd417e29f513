#include "formats/number_reader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

constexpr number_read READ = number_read::read;
constexpr number_read NOT_A_NUMBER = number_read::not_a_number;
constexpr number_read NOT_WHOLE = number_read::not_whole;
constexpr number_read OUT_OF_RANGE = number_read::out_of_range;

template <typename T>
struct number_case {
    const char* text;
    number_read result;
    T value;  // what is read; for any other result, what the variable kept
};

template <typename T>
void expect_reads(const number_case<T>& c) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    T value = T(-7);
    EXPECT_EQ(read_number(c.text, value), c.result);
    EXPECT_EQ(value, c.result == READ ? c.value : T(-7));
}

// Each text is one number or none at all: hex, a unit, a decimal comma or a second number after it
// is never cut down to the leading digits, and a whole number may be written as a decimal.
TEST(NumberReader, WholeNumbersTable) {
    const number_case<int> cases[] = {
        {"52071", READ, 52071},
        {"  -12\t\r\n", READ, -12},
        {"+600", READ, 600},
        {"1e3", READ, 1000},
        {"1000.0", READ, 1000},
        {"5.", READ, 5},
        {"-2147483648", READ, -2147483648},
        {"2147483647", READ, 2147483647},
        {"0x10", NOT_A_NUMBER, 0},
        {"0xCB40", NOT_A_NUMBER, 0},
        {"5abc", NOT_A_NUMBER, 0},
        {"52071abc", NOT_A_NUMBER, 0},
        {"800 px", NOT_A_NUMBER, 0},
        {"1 2", NOT_A_NUMBER, 0},
        {"2.5x", NOT_A_NUMBER, 0},
        {"1e", NOT_A_NUMBER, 0},
        {"", NOT_A_NUMBER, 0},
        {" ", NOT_A_NUMBER, 0},
        {"+-5", NOT_A_NUMBER, 0},
        {"++5", NOT_A_NUMBER, 0},
        {"-", NOT_A_NUMBER, 0},
        {"abc", NOT_A_NUMBER, 0},
        {"2.5", NOT_WHOLE, 0},
        {"1e-3", NOT_WHOLE, 0},
        {"2147483648", OUT_OF_RANGE, 0},
        {"-2147483649", OUT_OF_RANGE, 0},
        {"99999999999999999999999", OUT_OF_RANGE, 0},
        {"2.147483648e9", OUT_OF_RANGE, 0},
        {"1e300", OUT_OF_RANGE, 0},
        {"1e999", OUT_OF_RANGE, 0},
        {"inf", OUT_OF_RANGE, 0},
        {"nan", OUT_OF_RANGE, 0},
    };
    for (const auto& c : cases) expect_reads(c);
    const number_case<long> wide[] = {
        {"9007199254740993", READ, 9007199254740993L},  // beyond a double's exact integers
        {"-9223372036854775808", READ, -9223372036854775807L - 1},
        {"9223372036854775808", OUT_OF_RANGE, 0},
        {"9.3e18", OUT_OF_RANGE, 0},
    };
    for (const auto& c : wide) expect_reads(c);
}

TEST(NumberReader, FractionsTable) {
    const number_case<double> cases[] = {
        {"0.5", READ, 0.5},
        {" -1.25e-2 ", READ, -0.0125},
        {"+.5", READ, 0.5},
        {"1e300", READ, 1e300},
        {"2451545.0", READ, 2451545.0},
        {"0,5", NOT_A_NUMBER, 0},
        {"2451545.0xyz", NOT_A_NUMBER, 0},
        {"0x1p3", NOT_A_NUMBER, 0},
        {"1e999", OUT_OF_RANGE, 0},
        {"-inf", OUT_OF_RANGE, 0},
        {"nan", OUT_OF_RANGE, 0},
    };
    for (const auto& c : cases) expect_reads(c);
    const number_case<float> singles[] = {
        {"0.5", READ, 0.5f},
        {"3.4e38", READ, 3.4e38f},
        {"1e39", OUT_OF_RANGE, 0},
        {"0,5", NOT_A_NUMBER, 0},
    };
    for (const auto& c : singles) expect_reads(c);
}

// A number inside a longer text ends where its digits, fraction and exponent end; the rest is the
// caller's ("12:30", "5s").
TEST(NumberReader, ScanStopsAfterTheNumber) {
    struct scan_case {
        const char* text;
        number_read result;
        size_t length;
        int value;
    } cases[] = {
        {"12:30", READ, 2, 12},     {"2000/1/1", READ, 4, 2000}, {"5s", READ, 1, 5},
        {"1e3, 4", READ, 3, 1000},  {"0x10", READ, 1, 0},        {"2.5:", NOT_WHOLE, 3, 0},
        {" 5", NOT_A_NUMBER, 0, 0},
    };
    for (const scan_case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t length = 0;
        int value = 0;
        EXPECT_EQ(scan_number(c.text, length, value), c.result);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(value, c.value);
    }
}

// A user's locale with a decimal comma changes nothing.
TEST(NumberReader, TheUserLocaleIsNotUsed) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    double value = 0;
    const number_read point = read_number("0.5", value);
    const number_read comma = read_number("0,5", value);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(point, READ);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(comma, NOT_A_NUMBER);
}

}  // namespace
