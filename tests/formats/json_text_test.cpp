// The JSON text handed to the parser: a string with a byte that is no UTF-8 and a number beyond a
// double become marked strings named with where they stand, and every other fault still fails it.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "formats/json_text.h"

namespace {

using json = nlohmann::json;

TEST(JsonText, AValueTheParserWouldRefuseBecomesAMarkNamingIt) {
    const struct {
        const char* what;
        std::string text;  // an array of one value
        json_mark mark;
        std::string shown;
    } cases[] = {
        {"a byte 0xFF", "[\"sky\xFFline.png\"]", json_mark::bad_text,
         "\"sky\\xFFline.png\", whose byte 0xFF at line 1, byte 6 is no UTF-8"},
        {"on its third line, after an escaped quote", "[\n\n  \"a\\\"b\xFF\"]", json_mark::bad_text,
         "\"a\\\\\"b\\xFF\", whose byte 0xFF at line 3, byte 8 is no UTF-8"},
        {"a sequence cut short by the closing quote", "[\"caf\xC3\"]", json_mark::bad_text,
         "\"caf\\xC3\", whose byte 0xC3 at line 1, byte 6 is no UTF-8"},
        {"an overlong form", "[\"\xC0\xAF\"]", json_mark::bad_text,
         "\"\\xC0\\xAF\", whose byte 0xC0 at line 1, byte 3 is no UTF-8"},
        {"a surrogate", "[\"\xED\xA0\x80\"]", json_mark::bad_text,
         "\"\\xED\\xA0\\x80\", whose byte 0xED at line 1, byte 3 is no UTF-8"},
        {"a number beyond a double", "[-1e400]", json_mark::huge_number, "-1e400"},
        {"UTF-8 text", "[\"R\xC3\xA9union \xE6\x9D\xB1\xE4\xBA\xAC\"]", json_mark::none,
         "R\xC3\xA9union \xE6\x9D\xB1\xE4\xBA\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const json document = json::parse(json_text_for_parser(c.text), nullptr, false);
        ASSERT_TRUE(document.is_array() && document.size() == 1 && document[0].is_string());
        const std::string& value = document[0].get_ref<const std::string&>();
        EXPECT_EQ(json_mark_of(value), c.mark);
        EXPECT_EQ(json_mark_text(value), c.shown);
    }
    // The name of a member too.
    const json object = json::parse(json_text_for_parser("{\"Sou\xFFth\": []}"), nullptr, false);
    ASSERT_TRUE(object.is_object());
    EXPECT_EQ(json_mark_of(object.begin().key()), json_mark::bad_text);
    EXPECT_EQ(json_mark_text(object.begin().key()),
              "\"Sou\\xFFth\", whose byte 0xFF at line 1, byte 6 is no UTF-8");
}

TEST(JsonText, EveryOtherFaultStillFailsTheParser) {
    for (const std::string& text : {
             std::string("{\"a\": 1\xFF}"),        // outside a string
             std::string("{\"a\": \"b\xFF"),       // in a string left open
             std::string("{\"a\": \"b\x01\"}"),    // a control byte in a string
             std::string("{\"a\": \"\\uD800\"}"),  // a lone surrogate escaped
             std::string("{\"a\": [1e400}"),
         })
        EXPECT_TRUE(json::parse(json_text_for_parser(text), nullptr, false).is_discarded()) << text;
    EXPECT_EQ(json::parse(json_text_for_parser("[1e-400]"), nullptr, false), json::parse("[0.0]"));
}

}  // namespace
