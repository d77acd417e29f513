#include "platform/ui_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned> added_characters(const glyph_set& before, const glyph_set& after) {
    std::vector<unsigned> added;
    for (unsigned c = 0; c < after.characters.size(); ++c)
        if (after.characters.test(c) && !before.characters.test(c)) added.push_back(c);
    return added;
}

// Each text adds exactly the characters it has that the set lacked, wherever they stand, and says
// whether it added any.
TEST(GlyphSet, ATextAddsTheCharactersItHas) {
    struct text_case {
        std::string text;
        std::vector<unsigned> added;
    } cases[] = {
        {"Open", {}},  // Latin is there from the start
        {"\u30B1\u30F3\u30BF\u30A6\u30EB\u30B9\u5EA7\u03B1\u661F",
         {0x03B1, 0x30A6, 0x30B1, 0x30B9, 0x30BF, 0x30EB, 0x30F3, 0x5EA7, 0x661F}},
        {"H\u03B1 \u306E\u660E\u308B\u3055", {0x03B1, 0x3055, 0x306E, 0x308B, 0x660E}},
        {"\u03A9mega_\u0101.kvd", {0x0101, 0x03A9}},
        // Beyond the 16-bit characters the UI draws: nothing for it, the rest still read.
        {"\U0001F600\u03A9", {0x03A9}},
        {"\xFF\xFE\u03A9", {0x03A9}},  // bytes that are no UTF-8
        {"", {}},
    };
    for (const text_case& c : cases) {
        const glyph_set before = base_glyph_set();
        glyph_set set = before;
        EXPECT_EQ(add_text_glyphs(set, c.text), !c.added.empty()) << c.text;
        EXPECT_EQ(added_characters(before, set), c.added) << c.text;
        EXPECT_FALSE(add_text_glyphs(set, c.text)) << c.text << ": a second time adds nothing";
    }
}

TEST(GlyphSet, RangesJoinNeighboursAndReachTheLastCharacter) {
    glyph_set set = base_glyph_set();
    add_text_glyphs(set, "\u03B1\u03B3\u03B2\u03B5\u5EA7\uFFFF");
    const std::vector<ImWchar> expected = {0x20,   0xFF,   0x3B1,  0x3B3,  0x3B5,  0x3B5, 0x5EA7,
                                           0x5EA7, 0xFFFD, 0xFFFD, 0xFFFF, 0xFFFF, 0};
    EXPECT_EQ(glyph_ranges(set), expected);
}

}  // namespace
