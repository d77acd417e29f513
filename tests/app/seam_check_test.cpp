#include "app/seam_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The struct types of a header whose body holds a function pointer; a body runs from its brace to
// the "};" that starts a line, so that braced defaults stay inside it.
void note_pointer_structs(const std::string& text, std::set<std::string>& found) {
    const std::regex opening(R"(struct\s+(\w+)\s*\{)");
    const std::regex pointer_member(R"(\(\s*\*\s*\w+\s*\)\s*\()");
    for (std::sregex_iterator s(text.begin(), text.end(), opening), end; s != end; ++s) {
        const size_t from = size_t(s->position() + s->length());
        const size_t to = text.find("\n};", from);
        if (to == std::string::npos) continue;
        const std::string body = text.substr(from, to - from);
        if (std::regex_search(body, pointer_member)) found.insert((*s)[1]);
    }
}

// The tables as the sources declare them: a global of such a struct type, declared extern in a header.
std::set<std::string> tables_declared_in_sources() {
    std::set<std::string> pointer_structs;
    std::vector<std::pair<std::string, std::string>> externs;  // type, name
    const std::regex extern_global(R"(extern\s+(\w+)\s+(\w+)\s*;)");
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(KVL_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() != ".h") continue;
        const std::string text = text_of(entry.path());
        note_pointer_structs(text, pointer_structs);
        for (std::sregex_iterator e(text.begin(), text.end(), extern_global), end; e != end; ++e)
            externs.emplace_back((*e)[1], (*e)[2]);
    }
    std::set<std::string> tables;
    for (const auto& [type, name] : externs)
        if (pointer_structs.count(type)) tables.insert(name);
    return tables;
}

// A table added anywhere in the sources and left out of the check is named here.
TEST(Seams, TheCheckCoversEveryTableTheSourcesDeclare) {
    std::set<std::string> checked;
    for (const seam_table_view& t : checked_seam_tables()) checked.insert(t.name);
    const std::set<std::string> declared = tables_declared_in_sources();
    ASSERT_FALSE(declared.empty());
    EXPECT_EQ(checked, declared);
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
