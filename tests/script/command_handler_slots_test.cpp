// The handler tables have one slot per command id: an id at or past COMMAND_ID_COUNT would be
// recorded and sent but never handled. The ids are read from their header as written, so an id
// added anywhere in it is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "script/command_handlers.h"

namespace {

std::string id_header() {
    std::ifstream in(std::string(KVL_SOURCE_DIR) + "/src/formats/command_ids.h");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int count_of(const std::string& text, const std::regex& pattern) {
    return int(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(CommandHandlerSlots, EveryIdOfTheHeaderHasASlotAndNoSlotIsPastTheLast) {
    const std::string header = id_header();
    const std::regex id(R"(constexpr\s+int\s+(COMMAND_\w+)\s*=\s*(\d+)\s*;)");
    std::map<std::string, int> ids;
    for (auto m = std::sregex_iterator(header.begin(), header.end(), id); m != std::sregex_iterator(); ++m)
        ids[(*m)[1]] = std::stoi((*m)[2]);
    ASSERT_FALSE(ids.empty()) << "no id read from the header";
    // An id written otherwise (an expression, another type) would escape the check.
    EXPECT_EQ(count_of(header, std::regex(R"(\bconstexpr\b)")), int(ids.size()))
        << "every constant of the header is a literal int id";
    int last = 0;
    for (const auto& [name, value] : ids) {
        EXPECT_TRUE(has_handler_slot(value)) << name << " = " << value;
        last = std::max(last, value);
    }
    EXPECT_EQ(COMMAND_ID_COUNT, last + 1);
}

}  // namespace
