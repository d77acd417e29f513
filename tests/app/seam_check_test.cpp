#include "app/seam_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "core/seam.h"
#include "script/platform_calls.h"

namespace {

// Every call through a table goes without a null check, so the program binds each entry.
TEST(Seams, EveryEntryOfEveryTableIsBound) {
    EXPECT_EQ(unbound_seam_entries(), std::vector<std::string>{});
}

TEST(Seams, AnEntryLeftNullIsNamedByItsTableAndPlace) {
    const seam_guard guard(platform_calls);
    platform_calls.show_message_box = nullptr;
    const std::vector<std::string> unbound = unbound_seam_entries();
    EXPECT_NE(std::find(unbound.begin(), unbound.end(), "platform_calls entry 2"), unbound.end());
}

std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A table holds single calls, each bound at start-up and read whole by the check, or handlers by
// id, where an id without one has none: filled in part, so the check cannot ask it whole.
enum class table_kind { single_calls, handlers_by_id };

using alias_map = std::map<std::string, std::string>;  // name, what it stands for

bool is_word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Calls f(word, where it ends) for each word of the text, until f says stop.
template <class F>
void for_each_word(const std::string& text, F f) {
    for (size_t i = 0; i < text.size();) {
        if (!is_word_char(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && is_word_char(text[end])) ++end;
        if (!f(text.substr(i, end - i), end)) return;
        i = end;
    }
}

bool names_a_word_of(const std::string& text, const std::set<std::string>& words) {
    bool found = false;
    for_each_word(text, [&](const std::string& word, size_t) { return !(found = words.count(word) > 0); });
    return found;
}

// Calls f(match) for each match of `pattern` that starts where the word `keyword` stands; std::regex
// is slow, so it is asked only there.
template <class F>
void for_each_match_at(const std::string& text, const std::string& keyword, const std::regex& pattern, F f) {
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
        if (at > 0 && is_word_char(text[at - 1])) continue;
        std::smatch m;
        if (std::regex_search(text.begin() + std::ptrdiff_t(at), text.end(), m, pattern,
                              std::regex_constants::match_continuous))
            f(m, at);
    }
}

// The aliases of a function pointer, and of what holds several of them (an array of them, or of
// such arrays), in every header at once: an alias may stand on one of another header.
std::pair<std::set<std::string>, std::set<std::string>>
pointer_aliases(const std::vector<std::string>& headers) {
    const std::regex alias(R"(using\s+(\w+)\s*=\s*([^;]*);)");
    const std::regex pointer(R"(\(\s*\*\s*\)\s*\()");
    alias_map aliases;
    for (const std::string& text : headers)
        for_each_match_at(text, "using", alias, [&](const std::smatch& a, size_t) { aliases[a[1]] = a[2]; });
    std::set<std::string> pointers, holders;
    for (const auto& [name, meaning] : aliases)
        if (std::regex_search(meaning, pointer)) pointers.insert(name);
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& [name, meaning] : aliases) {
            if (pointers.count(name) || holders.count(name)) continue;
            if (names_a_word_of(meaning, pointers) || names_a_word_of(meaning, holders))
                grown = holders.insert(name).second;
        }
    }
    return {pointers, holders};
}

// After a word, a member's name and the end of its declaration: the word is the member's type.
bool declares_a_member(const std::string& text, size_t after) {
    size_t i = after;
    const auto blanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    blanks();
    const size_t name = i;
    while (i < text.size() && is_word_char(text[i])) ++i;
    if (i == name) return false;
    blanks();
    return i < text.size() && (text[i] == ';' || text[i] == '=' || text[i] == '{');
}

// What a struct body holds: a pointer written out or a member of a pointer alias is one call; a
// pointer alias anywhere else (an array's element) or an alias of several is a table by id.
std::optional<table_kind> kind_of_body(const std::string& body, const std::set<std::string>& pointers,
                                       const std::set<std::string>& holders) {
    if (names_a_word_of(body, holders)) return table_kind::handlers_by_id;
    bool single = std::regex_search(body, std::regex(R"(\(\s*\*\s*\w+\s*\)\s*\()"));
    bool by_id = false;
    for_each_word(body, [&](const std::string& word, size_t end) {
        if (pointers.count(word)) (declares_a_member(body, end) ? single : by_id) = true;
        return !by_id;
    });
    if (by_id) return table_kind::handlers_by_id;
    if (single) return table_kind::single_calls;
    return std::nullopt;
}

// The tables as the headers declare them: a global of a struct that holds function pointers, alone
// or in arrays, declared extern. A body runs from its brace to the "};" that starts a line, so that
// braced defaults stay inside it.
std::map<std::string, table_kind> tables_declared_in(const std::vector<std::string>& headers) {
    const auto [pointers, holders] = pointer_aliases(headers);
    const std::regex opening(R"(struct\s+(\w+)\s*\{)");
    const std::regex extern_global(R"(extern\s+(?:const\s+)?(\w+)\s+(\w+)\s*;)");
    std::map<std::string, table_kind> struct_kinds;
    std::vector<std::pair<std::string, std::string>> externs;  // type, name
    for (const std::string& text : headers) {
        for_each_match_at(text, "struct", opening, [&](const std::smatch& s, size_t at) {
            const size_t from = at + size_t(s.length());
            const size_t to = text.find("\n};", from);
            if (to == std::string::npos) return;
            if (const auto kind = kind_of_body(text.substr(from, to - from), pointers, holders))
                struct_kinds[s[1]] = *kind;
        });
        for_each_match_at(text, "extern", extern_global,
                          [&](const std::smatch& e, size_t) { externs.emplace_back(e[1], e[2]); });
    }
    std::map<std::string, table_kind> tables;
    for (const auto& [type, name] : externs)
        if (const auto kind = struct_kinds.find(type); kind != struct_kinds.end())
            tables[name] = kind->second;
    return tables;
}

struct finder_case {
    const char* what;
    std::vector<std::string> headers;
    std::map<std::string, table_kind> found;
};

TEST(Seams, TheFinderTellsTablesOfCallsFromTablesOfHandlersById) {
    using enum table_kind;
    const finder_case cases[] = {
        {"pointers written out",
         {"struct calls_t {\n    void (*a)();\n    int (*b)(int x) = nullptr;\n};\nextern calls_t calls;\n"},
         {{"calls", single_calls}}},
        {"a member of a pointer alias",
         {"using cb = bool (*)(int);\nstruct calls_t {\n    cb a = nullptr;\n};\nextern calls_t calls;\n"},
         {{"calls", single_calls}}},
        {"an array of a pointer alias",
         {"using h = void (*)();\nstruct by_id_t {\n    std::array<h, 4> by_id{};\n};\nextern by_id_t "
          "handlers;\n"},
         {{"handlers", handlers_by_id}}},
        {"template aliases over two headers",
         {"template <class T>\nusing h = void (*)(const T& v);\ntemplate <class T>\nusing h_table = "
          "std::array<h<T>, 4>;\n",
          "struct by_type_t {\n    std::tuple<h_table<int>, h_table<float>> typed{};\n};\nextern by_type_t "
          "handlers;\n"},
         {{"handlers", handlers_by_id}}},
        {"no pointer", {"struct plain_t {\n    int n = 0;\n};\nextern plain_t plain;\n"}, {}},
        {"one pointer alone is no table", {"using cb = bool (*)(int);\nextern cb one_call;\n"}, {}},
        {"a struct of calls no global holds", {"struct calls_t {\n    void (*a)();\n};\n"}, {}},
    };
    for (const finder_case& c : cases) EXPECT_EQ(tables_declared_in(c.headers), c.found) << c.what;
}

std::vector<std::string> source_headers() {
    std::vector<std::string> headers;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(KVL_SOURCE_DIR) + "/src"))
        if (entry.path().extension() == ".h") headers.push_back(text_of(entry.path()));
    return headers;
}

// Read once for the tests that ask.
const std::map<std::string, table_kind>& tables_declared_in_sources() {
    static const std::map<std::string, table_kind> tables = tables_declared_in(source_headers());
    return tables;
}

// A table of single calls added anywhere in the sources and left out of the check is named here.
TEST(Seams, TheCheckCoversEveryTableOfCallsTheSourcesDeclare) {
    std::set<std::string> checked;
    for (const seam_table_view& t : checked_seam_tables()) checked.insert(t.name);
    std::set<std::string> declared;
    for (const auto& [name, kind] : tables_declared_in_sources())
        if (kind == table_kind::single_calls) declared.insert(name);
    ASSERT_FALSE(declared.empty());
    EXPECT_EQ(checked, declared);
}

// The README's Seams item says why each table exists: one it leaves out is named here, whatever it holds.
TEST(Seams, TheReadmeNamesEveryTableTheSourcesDeclare) {
    const std::string readme = text_of(std::string(KVL_SOURCE_DIR) + "/README.md");
    const size_t from = readme.find("\n- Seams:");
    ASSERT_NE(from, std::string::npos);
    const std::string seams = readme.substr(from, readme.find("\n- ", from + 1) - from);
    const std::map<std::string, table_kind>& declared = tables_declared_in_sources();
    ASSERT_FALSE(declared.empty());
    for (const auto& [name, kind] : declared)
        EXPECT_NE(seams.find("`" + name + "`"), std::string::npos) << name << " is not named under Seams";
}

// Each table the check lists is the one it reads: emptied, its first entry is named.
TEST(Seams, EachCheckedTableIsReadWhole) {
    for (const seam_table_view& t : checked_seam_tables()) {
        std::vector<char> saved(t.size);
        std::memcpy(saved.data(), t.table, t.size);
        std::memset(t.table, 0, t.size);
        const std::vector<std::string> unbound = unbound_seam_entries();
        std::memcpy(t.table, saved.data(), t.size);
        const size_t entries = t.size / sizeof(void (*)());
        EXPECT_NE(std::find(unbound.begin(), unbound.end(), t.name + " entry 0"), unbound.end()) << t.name;
        EXPECT_NE(std::find(unbound.begin(), unbound.end(), t.name + " entry " + std::to_string(entries - 1)),
                  unbound.end())
            << t.name;
    }
}

}  // namespace
