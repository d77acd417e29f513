#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct command_line_case {
    std::vector<const char*> arguments;
    std::string settings_file_name;
};

TEST(CommandLine, OnlyMinusIGluedToTheNameCounts) {
    const command_line_case cases[] = {
        {{"kovalu"}, ""},
        {{"kovalu", "-imy.ini"}, "my.ini"},
        {{"/opt/kovalu/kovalu", "-i/path with blanks/dome.ini"}, "/path with blanks/dome.ini"},
        // A blank after -i: an empty name (the default file), and the name is a token of its own.
        {{"kovalu", "-i", "my.ini"}, ""},
        {{"kovalu", "-Imy.ini"}, ""},
        {{"kovalu", "/imy.ini"}, ""},
        {{"kovalu", "-xmy.ini", "i", "-"}, ""},
        {{"kovalu", "-ifirst.ini", "-isecond.ini"}, "second.ini"},
        {{"kovalu", "-ifirst.ini", "-i"}, ""},
        {{"-iown.ini"}, "own.ini"},  // the program's own path is a token like the others
    };
    for (const command_line_case& c : cases) {
        const kvl_command_line_params params(int(c.arguments.size()), c.arguments.data());
        std::string line;
        for (const char* argument : c.arguments) line += std::string("[") + argument + "]";
        EXPECT_EQ(params.settings_file_name, c.settings_file_name) << line;
    }
}

TEST(CommandLine, NullArgumentsAreSkipped) {
    const char* arguments[] = {"kovalu", nullptr, "-ia.ini"};
    EXPECT_EQ(kvl_command_line_params(3, arguments).settings_file_name, "a.ini");
    EXPECT_EQ(kvl_command_line_params(0, nullptr).settings_file_name, "");
}

}  // namespace
