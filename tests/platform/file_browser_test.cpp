/*
 * Exercises the file browser's helpers one by one: the parser that turns a description-and-pattern
 * text into filters, case-blind name matching and extension adding, the lookup of the file a typed
 * name opens, and directory listing. Each filesystem test builds its own directory under the temp
 * path and removes it before and after, so a run that failed earlier leaves nothing in the way.
 * The parsed filters feed the matching, lookup and listing checks only through hand-built
 * file_filter values, so each part is checked on its own.
 */
#include "platform/file_browser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Keeps only each filter's description, in parse order, so a whole case compares as one list of
// strings.
std::vector<std::string> descriptions(const std::vector<file_filter>& filters) {
    std::vector<std::string> names;
    for (const file_filter& f : filters) names.push_back(f.description);
    return names;
}

// The texts are raw strings, so each "\0" is a backslash and a zero character, not a NUL; the
// parser must read that pair as the separator, a description with no patterns after it is dropped,
// and an empty entry ends the list.
TEST(FileFilterList, PairsReadToTheEndOfTheText) {
    struct filter_case {
        std::string text;
        std::vector<std::string> descriptions;
    } cases[] = {
        {R"(JPEG\0*.jpg\0PNG\0*.png\0BMP\0*.bmp\0)", {"JPEG", "PNG", "BMP"}},
        {R"(JPEG\0*.jpg\0PNG\0*.png)", {"JPEG", "PNG"}},  // no closing "\0"
        {R"(JPEG\0*.jpg\0\0PNG\0*.png\0)", {"JPEG"}},     // the list ends at a double terminator
        {R"(Lonely description\0)", {}},
        {R"(C:\data\0*.kvd\0)", {"C:\\data"}},  // a backslash before anything but 0 stays
        {"", {}},
    };
    for (const filter_case& c : cases)
        EXPECT_EQ(descriptions(parse_filter_list(c.text)), c.descriptions) << c.text;
    // "*.jpg; *.jpeg" must come back as two patterns with the space after the semicolon gone.
    const std::vector<file_filter> jpeg = parse_filter_list(R"(JPEG\0*.jpg; *.jpeg\0)");
    ASSERT_EQ(jpeg.size(), 1u);
    EXPECT_EQ(jpeg[0].patterns, (std::vector<std::string>{"*.jpg", "*.jpeg"}));
}

TEST(FileFilterList, NamesMatchWithoutCase) {
    const file_filter images{"Images", {"*.jpg", "shot?.png"}};
    EXPECT_TRUE(matches_filter("a.JPG", images));
    EXPECT_TRUE(matches_filter("shot1.png", images));
    // "?" stands for exactly one character, so "shot12.png" fails, and a pattern must cover the
    // whole name, so "a.jpg.txt" fails.
    EXPECT_FALSE(matches_filter("shot12.png", images));
    EXPECT_FALSE(matches_filter("a.jpg.txt", images));
    EXPECT_TRUE(matches_filter("anything", {"All", {"*"}}));
    // A name that matches no pattern gets the first pattern's extension; "view.png" already
    // matches "shot?.png"-free "*.png"-less filter by extension and stays, and "*" adds nothing.
    EXPECT_EQ(with_filter_extension("view", images), "view.jpg");
    EXPECT_EQ(with_filter_extension("view.png", images), "view.png");
    EXPECT_EQ(with_filter_extension("state", {"All", {"*"}}), "state");
}

// A name typed to open is looked up as saving names it; the bare file is taken only when alone.
TEST(FileBrowserOpening, ABareNameFindsTheFileSavedUnderIt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kvl_file_to_open_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Opening for writing and closing at once leaves an empty file of that name.
    for (const char* name : {"st1.kvd", "notes", "both", "both.kvd"})
        std::fclose(std::fopen((dir / name).c_str(), "w"));
    const file_filter kvd{"Command files", {"*.kvd"}};
    const struct {
        const char* typed;
        const char* opened;
    } cases[] = {
        {"st1", "st1.kvd"},   {"st1.kvd", "st1.kvd"},     {"notes", "notes"},
        {"both", "both.kvd"}, {"missing", "missing.kvd"},
    };
    // "notes" exists with no "notes.kvd", so it opens bare; "both" has a saved "both.kvd" beside
    // it, which wins; "missing" exists in neither form and gets the extension.
    for (const auto& c : cases) EXPECT_EQ(file_to_open(dir / c.typed, kvd), dir / c.opened) << c.typed;
    EXPECT_EQ(file_to_open(dir / "notes", {"All", {"*"}}), dir / "notes");
    std::filesystem::remove_all(dir);
}

TEST(FileBrowserListing, DirectoriesFirstThenMatchingFiles) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kvl_file_browser_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    for (const char* name : {"b.kvd", "a.kvd", "c.txt"}) std::fclose(std::fopen((dir / name).c_str(), "w"));
    const file_filter kvd{"Command files", {"*.kvd"}};
    // The "sub" directory comes first, then the .kvd files by name; "c.txt" matches no pattern and
    // is left out.
    const std::vector<file_browser_entry> entries = list_directory(dir, &kvd);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].directory);
    EXPECT_EQ(entries[1].name, "a.kvd");
    EXPECT_EQ(entries[2].name, "b.kvd");
    // With no filter every entry is listed: the directory and all three files.
    EXPECT_EQ(list_directory(dir, nullptr).size(), 4u);
    EXPECT_TRUE(list_directory(dir / "missing", &kvd).empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
