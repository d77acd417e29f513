/*
 * Checks ctext::parse, which turns marked-up text into a list of codes that point into separate
 * lists of commands and text runs. describe flattens those lists into one line, so each case
 * compares with a short string. The cases cover commands with bracketed numeric arguments, line
 * breaks, comments, grouping, and failures that keep the codes made so far. Further tests cover
 * the cursor position, nesting depth and appending.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gfx/ctext.h"

namespace {

// Indexed by the number a command carries, so this order must follow the parser's numbering; a
// negative number prints as ?.
const char* const command_names[] = {"Left",  "Center", "Right",  "Kintou", "Color", "Size", "Rsize",
                                     "Table", "&",      "Hspace", "Vspace", "_",     "^"};

// The codes as one line: commands by name with their arguments, runs quoted, "{", "}", "NL", "|".
std::string describe(const ctext& t) {
    std::ostringstream out;
    for (const ctext_code& c : t.codes) {
        if (out.tellp() > 0) out << " ";
        switch (c.code) {
        case CTEXT_COMMAND: {
            const ctext_command& command = t.commands.at(size_t(c.value));
            out << (command.command >= 0 ? command_names[command.command] : "?");
            for (size_t i = 0; i < command.float_args.size(); ++i)
                out << (i == 0 ? "[" : ",") << command.float_args[i]
                    << (i + 1 == command.float_args.size() ? "]" : "");
            break;
        }
        case CTEXT_TEXT:
            out << "'" << t.texts.at(size_t(c.value)) << "'";
            break;
        case CTEXT_GROUP_OPEN:
            out << "{";
            break;
        case CTEXT_GROUP_CLOSE:
            out << "}";
            break;
        case CTEXT_NEW_LINE:
            out << "NL";
            break;
        case CTEXT_ANNOTATION:
            out << "|";
            break;
        default:
            out << "#" << int(c.code);
        }
    }
    return out.str();
}

TEST(CtextParse, Table) {
    struct Case {
        std::string text;
        bool ok;
        std::string codes;
    } cases[] = {
        {"\\Center Title\\\\Body", true, "Center 'Title' NL 'Body'"},
        {"\\Color[1, 0.5, 0] x", true, "Color[1,0.5,0] ' x'"},
        {"\\Size[] x", true, "Size 'x'"},
        {"\\Size x", true, "Size 'x'"},
        {"\\Size  x", true, "Size ' x'"},
        {"a\nb", true, "'ab'"},
        {"a\n\nb", true, "'a' NL 'b'"},
        {"a\n\n\n\n\nb\n", true, "'a' NL 'b'"},
        {"{A|xy}", true, "{ 'A' | Kintou Rsize[0.5] 'xy' }"},
        {"x %remark\ny", true, "'x y'"},
        {"50% done", true, "'50'"},
        {"a&b_c^d", true, "'a' & 'b' _ 'c' ^ 'd'"},
        {"\\Table[2,3]a&b&c", true, "Table[2,3] 'a' & 'b' & 'c'"},
        {"\\Hspace[-1]\\Vspace[ 2 ]\\Rsize[0.5]", true, "Hspace[-1] Vspace[2] Rsize[0.5]"},
        {"\\Left[1]x", true, "Left '[1]x'"},  // no arguments: the bracket stays text
        {"\\Size[2,,3]", true, "Size[2,3]"},
        {"\xE6\x97\xA5{\xE6\x9C\xAC}", true, "'\xE6\x97\xA5' { '\xE6\x9C\xAC' }"},
        {"", true, ""},
        {"\\Bold x", false, ""},
        {"a\\{b}", false, "'a'"},
        {"a}", false, "'a'"},
        {"{a", false, "{ 'a'"},
        {"\\Size[2", false, ""},
        {"\\Size[two]", false, ""},
        {"\\Size[nan]", false, ""},
        {"\\Size[2pt]", false, ""},
        {"\\Table[0x2,3]", false, ""},
        {"\\Table[2e0,3]", true, "Table[2,3]"},
        {"\\Delimiter", false, ""},
        {"a\\", false, "'a'"},
    };
    // In these cases a single newline joins lines, and a blank line makes one NL however many
    // follow. One space after a command name is eaten, and % drops the rest of its line. A failed
    // parse keeps the codes made before the error.
    for (const Case& c : cases) {
        ctext t;
        EXPECT_EQ(t.parse(c.text), c.ok) << c.text;
        EXPECT_EQ(describe(t), c.codes) << c.text;
    }
}

TEST(CtextParse, CursorStopsWhereParsingStopped) {
    const std::string text = "ab}cd";
    ctext t;
    const char* cursor = text.c_str();
    // The stray } two characters in stops the parse, and both the cursor and t.end are left on it.
    EXPECT_FALSE(t.parse(cursor));
    EXPECT_EQ(cursor, text.c_str() + 2);
    EXPECT_EQ(t.end, cursor);
}

TEST(CtextParse, DeepNestingFailsInsteadOfExhaustingTheStack) {
    ctext t;
    EXPECT_TRUE(t.parse(std::string(200, '{') + "x" + std::string(200, '}')));
    ctext deep;
    // 200 levels parse, but 100000 unclosed braces must be refused with false.
    EXPECT_FALSE(deep.parse(std::string(100000, '{')));
}

TEST(CtextParse, ClearEmptiesTheListsAndParsingAppends) {
    ctext t;
    EXPECT_TRUE(t.parse("\\Size[2]a"));
    // A second parse adds to the codes already held instead of starting over.
    EXPECT_TRUE(t.parse("b"));
    EXPECT_EQ(describe(t), "Size[2] 'a' 'b'");
    t.clear();
    EXPECT_TRUE(t.codes.empty() && t.commands.empty() && t.texts.empty());
}

}  // namespace
