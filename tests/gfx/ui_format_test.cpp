/*
 * format_ui_text fills a UI format from typed arguments. It fills a conversion only when the
 * conversion matches its argument's type, and otherwise returns the format unchanged. The result
 * is cut to a byte limit on a UTF-8 character boundary.
 */
#include "gfx/ui_format.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/unicode.h"

namespace {

// With one text argument, only %s is filled, optionally with a - flag, a width or a precision; %%
// becomes % only then. Extra conversions, other letters, * widths, l lengths, very large widths or
// precisions, and a trailing % all leave the whole format as it stands, %% included.
TEST(FormatUiText, UsesOnlyTheExpectedConversions) {
    const struct {
        const char* format;
        std::string expected;
    } name_cases[] = {
        {"About %s", "About Kovalu"},
        {"%s: quit?", "Kovalu: quit?"},
        {"100%% %s", "100% Kovalu"},
        {"[%-8s]", "[Kovalu  ]"},
        {"%.3s", "Kov"},
        // Anything else is shown as it stands.
        {"%n%s%s", "%n%s%s"},
        {"%s %s", "%s %s"},
        {"No name here", "No name here"},
        {"100%% sure", "100%% sure"},
        {"%d apples", "%d apples"},
        {"%*s", "%*s"},
        {"%ls", "%ls"},
        {"%1000s", "%1000s"},
        {"%.9999s", "%.9999s"},
        {"ends in %", "ends in %"},
        {"DLG_ABOUT_TITLE_FMT", "DLG_ABOUT_TITLE_FMT"},
    };
    for (const auto& c : name_cases) EXPECT_EQ(format_ui_text(c.format, {"Kovalu"}), c.expected) << c.format;
}

TEST(FormatUiText, NumbersTakeTheirOwnConversions) {
    EXPECT_EQ(format_ui_text("%d of %d", {3LL, 7LL}), "3 of 7");
    EXPECT_EQ(format_ui_text("%05.1f deg", {-3.14159}), "-03.1 deg");
    EXPECT_EQ(format_ui_text("%x", {255LL}), "ff");
    EXPECT_EQ(format_ui_text("%s is %g", {"pi", 3.5}), "pi is 3.5");
    // Each mismatch keeps the whole format: a double for %d, an integer for %f or %s, or no
    // argument at all.
    EXPECT_EQ(format_ui_text("%d", {2.5}), "%d");
    EXPECT_EQ(format_ui_text("%f", {2LL}), "%f");
    EXPECT_EQ(format_ui_text("%s", {1LL}), "%s");
    EXPECT_EQ(format_ui_text("%d", {}), "%d");
}

TEST(FormatUiText, CutsToTheLimitOnACharacterBoundary) {
    std::string long_text;
    for (int i = 0; i < 300; ++i) long_text += "\xE3\x81\x82";  // three bytes each
    const std::string cut = format_ui_text(long_text + "%s", {"Kovalu"});
    // 300 three-byte characters make 900 bytes. The default limit cuts them to 510 bytes, 170
    // whole characters, while plain ASCII text keeps 511. The third argument sets the limit, here
    // 3 bytes.
    EXPECT_EQ(cut.size(), 510u);
    EXPECT_TRUE(is_valid_utf8(cut));
    EXPECT_EQ(format_ui_text(std::string(600, 'a'), {"x"}).size(), 511u);
    EXPECT_EQ(format_ui_text("%s", {"12345"}, 3), "123");
}

}  // namespace
