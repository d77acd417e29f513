// The real program started on a copy of the default data set whose program, menus or settings hold
// lines it cannot use, or whose data files are cut short or have a flipped byte the reader can tell:
// each such line is named with its file, its line and what was expected (or the record and what is
// out of range), and the first frame is drawn all the same. Each case runs in a process of its own,
// which stops itself once its first frame is on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/first_frame_stop.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/screen_picture.h"
#include "support/text_stream.h"

namespace {

namespace fs = std::filesystem;

// The file's bytes passed through `change` and written in place of the link.
void rewrite(const fs::path& file, const std::function<std::string(std::string)>& change) {
    const std::string bytes = change(file_bytes(file));
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string replace_first(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The number of the line on which `text` first stands.
int line_of(const std::string& bytes, const std::string& text) {
    const size_t at = bytes.find(text);
    return at == std::string::npos ? 0 : int(std::count(bytes.begin(), bytes.begin() + long(at), '\n')) + 1;
}

// One bit of the byte at `offset` flipped.
std::string flip(std::string bytes, size_t offset, unsigned char bit) {
    bytes[offset] = char(bytes[offset] ^ bit);
    return bytes;
}

// The file cut in half, inside a line: the reader says so.
std::vector<std::string> cut_in_half(const fs::path& data, const std::string& file) {
    rewrite(data / file, [](std::string b) { return b.substr(0, b.size() / 2); });
    return {fs::path(file).filename().string() + ": ends inside a line (its last line has no line end): it "
                                                 "may be cut short"};
}

struct damaged_program {
    const char* name;
    // Changes the copy in the directory given and says which lines must come.
    std::function<std::vector<std::string>(const fs::path&)> damage;
};

// The program's command file as the data set has it.
std::string pristine_kvd() {
    return file_bytes(fs::path(KVL_SOURCE_DIR) / "data" / "program" / "universe.kvd");
}

const damaged_program cases[] = {
    // Cut between two lines, the file reads as a shorter whole one: the sets and the tour it loses
    // are named where the menus ask for them.
    {"CutBetweenLines",
     [](const fs::path& data) -> std::vector<std::string> {
         rewrite(data / "program" / "universe.kvd", [](std::string b) { return b.substr(0, 7513); });
         const std::string menu = file_bytes(data / "program" / "universe.menu");
         return {"universe.menu:" + std::to_string(line_of(menu, "ITEM_COMMAND: MENU_VIEW_EARTH_MOON")) +
                     ": ITEM_COMMAND: MENU_VIEW_EARTH_MOON: no command set is named \"MENU_VIEW_EARTH_MOON\"",
                 "universe.menu: 1 more line like these passed over"};
     }},
    // A body's name and a quote changed by a flipped byte each.
    {"FlippedBytes",
     [](const fs::path& data) -> std::vector<std::string> {
         const std::string kvd = pristine_kvd();
         rewrite(data / "program" / "universe.kvd", [](std::string b) {
             b = replace_first(b, "\tSetTarget(SUN)", "\tSetTarget(SUO)");
             return replace_first(b, "SetSubtitle[en](\"", "SetSubtitle[en](2");
         });
         return {"universe.kvd:" + std::to_string(line_of(kvd, "\tSetTarget(SUN)")) +
                     ": SetTarget(SUO): no object is named \"SUO\"; an object key was expected",
                 "universe.kvd:" + std::to_string(line_of(kvd, "SetSubtitle[en](\"")) +
                     ": SetSubtitle[en](2Text: Press F10",
                 "a string is left open: a closing \" was expected"};
     }},
    // Values no command can take, written in a set of the program.
    {"ValuesOutOfRange",
     [](const fs::path& data) -> std::vector<std::string> {
         const std::string kvd = pristine_kvd();
         const int first = int(std::count(kvd.begin(), kvd.end(), '\n')) + 2;
         rewrite(data / "program" / "universe.kvd", [](std::string b) {
             return b +
                    "DefCommandSet[TEST_VALUES]\n\tSetScale(1e308)\n\tSetDateTime(2026/13/45 25:61:99 0)\n"
                    "\tSetJDTT(nan)\n\tSetDateTime(2026/1/1 0:00:00 nan)\n";
         });
         const std::string at = "universe.kvd:";
         return {at + std::to_string(first) +
                     ": SetScale(1e308): a scale above 0 and at most 2e+13 was expected",
                 at + std::to_string(first + 1) +
                     ": SetDateTime(2026/13/45 25:61:99 0): a month from 1 to 12 was expected",
                 at + std::to_string(first + 2) + ": SetJDTT(nan): a number was expected",
                 "universe.kvd: 1 more line like these passed over"};
     }},
    // Numbers in the items of the list commands that no item can mean.
    {"ListValuesOutOfRange",
     [](const fs::path& data) -> std::vector<std::string> {
         const std::string kvd = pristine_kvd();
         const int first = int(std::count(kvd.begin(), kvd.end(), '\n')) + 2;
         rewrite(data / "program" / "universe.kvd", [](std::string b) {
             return b + "DefCommandSet[TEST_ITEMS]\n\tSetSubtitle(\"Text: Hello\", \"Size: -1\")\n"
                        "\tSetPlace(ObjectKey: SAT_E_MOON, PlaceKey: P, Lat: 100)\n"
                        "\tSetOutputFramesParams(Width: 0)\n";
         });
         const std::string at = "universe.kvd:";
         return {
             at + std::to_string(first) +
                 ": SetSubtitle(\"Text: Hello\", \"Size: -1\"): Size: a size of at least 0 was expected",
             at + std::to_string(first + 1) +
                 ": SetPlace(ObjectKey: SAT_E_MOON, PlaceKey: P, Lat: 100): Lat: a latitude in degrees from "
                 "-90 to 90 was expected",
             at + std::to_string(first + 2) +
                 ": SetOutputFramesParams(Width: 0): Width: a width in pixels from 1 to 16384 was expected"};
     }},
    // A flipped bit in a word of a caption's items, and a colour that is not one.
    {"ListWordsFlipped",
     [](const fs::path& data) -> std::vector<std::string> {
         const std::string kvd = pristine_kvd();
         rewrite(data / "program" / "universe.kvd", [](std::string b) {
             b = flip(b, b.find("Type: ObjectLabel") + 13, 0x01);
             return b +
                    "DefCommandSet[TEST_COLORS]\n\tSetColors(OrbitPlanet: #FF0000, OrbitSatellite: red)\n";
         });
         const int colors = int(std::count(kvd.begin(), kvd.end(), '\n')) + 2;
         return {
             "universe.kvd:" + std::to_string(line_of(kvd, "Type: ObjectLabel")) + ": SetSubtitle[en](",
             "Type: one of Window, Front, ObjectLabel was expected",
             "universe.kvd:" + std::to_string(colors) +
                 ": SetColors(OrbitPlanet: #FF0000, OrbitSatellite: red): \"OrbitSatellite: red\": a colour "
                 "key, a colon and a colour #RRGGBB or #RRGGBBAA were expected"};
     }},
    // A control byte in the name of the F11 set: nothing can run it.
    {"BlockNameFlipped",
     [](const fs::path& data) -> std::vector<std::string> {
         const std::string kvd = pristine_kvd();
         rewrite(data / "program" / "universe.kvd",
                 [](std::string b) { return flip(b, b.find("DefCommandSet[OnKey_F11") + 14, 0x40); });
         return {"universe.kvd:" + std::to_string(line_of(kvd, "DefCommandSet[OnKey_F11")) +
                 ": DefCommandSet[\\x0FnKey_F11, PRESET]: a block name of printable characters was expected"};
     }},
    // A place file and a media description that do not open, and a landing site no location file
    // gives, at which the start-up set ends: each named with the command's file and line.
    {"InitCommandsThatFail",
     [](const fs::path& data) -> std::vector<std::string> {
         rewrite(data / "program" / "universe.kvd", [](std::string b) {
             return replace_first(b, "DefCommandSet[INIT]\n",
                                  "DefCommandSet[INIT]\n\tLoadPlaceFile(no_such_file.dat)\n"
                                  "\tOpenMediaFile(nodesc.txt)\n\tSetLandingSite(NOWHERE)\n");
         });
         const int init = line_of(pristine_kvd(), "DefCommandSet[INIT]");
         const std::string at = "universe.kvd:";
         return {at + std::to_string(init + 1) + ": LoadPlaceFile(no_such_file.dat): Cannot open ",
                 "no_such_file.dat: No such file or directory: its named places are not shown",
                 at + std::to_string(init + 2) + ": OpenMediaFile(nodesc.txt): the media description ",
                 "nodesc.txt does not open (No such file or directory); nothing is shown",
                 at + std::to_string(init + 3) +
                     ": SetLandingSite(NOWHERE): unknown landing site NOWHERE; the command set INIT stops "
                     "there"};
     }},
    // A depth range that cannot be, and a port no machine has.
    {"SettingsOutOfRange",
     [](const fs::path& data) -> std::vector<std::string> {
         rewrite(data / "kovalu.ini", [](std::string b) {
             return replace_first(b, "NetworkMode=0\n", "NetworkMode=0\nPort=99999\n") +
                    "\n[Configuration]\nNearZ=-1\n";
         });
         const std::string ini = file_bytes(data / "kovalu.ini");
         return {"kovalu.ini:" + std::to_string(line_of(ini, "NearZ=-1")) +
                     ": [Configuration] NearZ=-1 is not above 0; the built-in value 30 is used",
                 "kovalu.ini:" + std::to_string(line_of(ini, "Port=99999")) +
                     ": [Network] Port=99999 is above 65535; the built-in value 50004 is used"};
     }},
    {"EnglishLangCut", [](const fs::path& data) { return cut_in_half(data, "locale/english.lang"); }},
    {"UiStringsCut", [](const fs::path& data) { return cut_in_half(data, "locale/ui_strings_en.txt"); }},
    {"StarNamesCut", [](const fs::path& data) { return cut_in_half(data, "locale/star_names_en.txt"); }},
    {"PlacesMoonCut", [](const fs::path& data) { return cut_in_half(data, "places_moon.dat"); }},
    {"ShapeModelsCut", [](const fs::path& data) { return cut_in_half(data, "small_object_3d_models.dat"); }},
    {"MenuCut",
     [](const fs::path& data) {
         std::vector<std::string> lines = cut_in_half(data, "program/universe.menu");
         lines.push_back(
             "universe.menu:6: CHILD_MENU: MENU_DISPLAY: no menu is named \"MENU_DISPLAY\"; the item "
             "is left out");
         return lines;
     }},
    {"ProgramDefinitionCut",
     [](const fs::path& data) {
         std::vector<std::string> lines = cut_in_half(data, "program/universe.def");
         lines.push_back(
             "universe.def: 1 record dropped; the first: line 9, \"COMMAND_DEF\": no program key");
         return lines;
     }},
    // A colon turned into a semicolon.
    {"UiStringsFlipped",
     [](const fs::path& data) -> std::vector<std::string> {
         const std::string file = "locale/ui_strings_en.txt";
         const std::string bytes = file_bytes(data / file);
         const size_t at = bytes.find("LOADING_STARS:") + std::string("LOADING_STARS").size();
         rewrite(data / file, [at](std::string b) { return flip(b, at, 0x01); });
         return {"ui_strings_en.txt: 1 record dropped; the first: line " +
                 std::to_string(line_of(bytes, "LOADING_STARS:")) +
                 ", \"LOADING_STARS; Loading the stars...\": no colon"};
     }},
    // A key of the language definition: the star names and the others of its list are not loaded.
    {"EnglishLangFlipped",
     [](const fs::path& data)
         -> std::
             vector<std::string> {
                 const std::string file = "locale/english.lang";
                 rewrite(data / file,
                         [](std::string b) { return flip(b, b.find("STRINGS: star_names") + 2, 0x04); });
                 return {
                     "english.lang: 1 record dropped; the first: \"STVINGS\": no language key; one of NAME,"};
             }},
    // A comma of a place type turned into a letter: the reading ends there, and says so.
    {"PlacesMoonFlipped",
     [](const fs::path& data) -> std::
                                  vector<std::string> {
                                      rewrite(data / "places_moon.dat", [](std::string b) {
                                          return flip(b, b.find("TYPE : 1, 0.9") + 8, 0x40);
                                      });
                                      return {
                                          "places_moon.dat: 1 record dropped; the first: \"TYPE : 1l 0.9, ",
                                          "a place type (index 0 to 1023, label size, r1, r2, colour) was "
                                          "expected; the places after it "
                                          "are not read"};
                                  }},
    // The sign of a cell's light.
    {"EmissionTableFlipped",
     [](const fs::path& data) -> std::
                                  vector<std::string> {
                                      rewrite(data / "emmap.dat",
                                              [](std::string b) { return flip(b, 48 + 12 * 100 + 3, 0x80); });
                                      return {"emmap.dat: not an emission table (cell 100 holds -"};
                                  }},
    // The top bit of a constellation index: past the last constellation whatever it was.
    {"StarCatalogueFlipped",
     [](const fs::path& data)
         -> std::
             vector<std::string> {
                 rewrite(data / "hip.dat", [](std::string b) { return flip(b, 45 * 10 + 43, 0x80); });
                 return {"hip.dat: 1 record dropped of ", "; the first: record 10: its constellation "};
             }},
    // An exponent bit of a map value in 0 to 1: 2 or more.
    {"GalaxyModelFlipped",
     [](const fs::path& data)
         -> std::
             vector<std::string> {
                 rewrite(data / "ourgalaxy_model.dat",
                         [](std::string b) { return flip(b, 8 + 4 * 1000 + 3, 0x40); });
                 return {
                     "ourgalaxy_model.dat: 1 map value(s) out of range; the first: emission map value 1000"};
             }},
};

void PrintTo(const damaged_program& c, std::ostream* out) {
    *out << c.name;
}

class DamagedCommandFile : public testing::TestWithParam<damaged_program> {};

TEST_P(DamagedCommandFile, EachLineThatCannotBeUsedIsNamedAndTheViewDraws) {
    KVL_NEED(default_data_built(), "the default data set");
    ASSERT_TRUE(own_x_display().ready()) << "no Xvfb of its own";
    const scratch_directory scratch(std::string("kvl_command_files_") + GetParam().name);
    link_default_data(scratch.path());
    rewrite(scratch.path() / "kovalu.ini", [](std::string b) {
        b = std::regex_replace(b, std::regex("MultipleLaunch=0"), "MultipleLaunch=1");
        return std::regex_replace(b, std::regex("WinW=\\d+\nWinH=\\d+"), "WinW=480\nWinH=300");
    });
    const std::vector<std::string> lines = GetParam().damage(scratch.path());
    setenv(STOP_AFTER_FIRST_FRAME_VARIABLE, "1", 1);
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    kovalu_process kovalu(scratch.path());
    const bool drawn = kovalu.wait_stopped(600);
    const std::string log = kovalu.log();
    for (const std::string& line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(drawn) << "no first frame:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(DamagedProgram, DamagedCommandFile, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<damaged_program>& info) { return info.param.name; });

struct asterism_run {
    std::string log;
    long asterism_pixels = -1;  // -1: no first frame
};

// The asterisms' slate blue, and nothing else of the first view once the constellation lines are off.
bool asterism_blue(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return b > 50 && b >= g + 5 && g >= r + 5 && b - r <= 60;
}

// The program started with the popular asterisms drawn, the constellation lines and the grid off, on a winter
// evening with the view raised to the Winter Triangle and Hexagon, the Teapot well below the horizon;
// `change` damages the command file before that.
asterism_run run_with_asterisms(const std::string& name,
                                const std::function<std::string(std::string)>& change) {
    const scratch_directory scratch("kvl_asterisms_" + name);
    link_default_data(scratch.path());
    write_corner_window_settings(scratch.path());
    rewrite(scratch.path() / "program" / "universe.kvd", [&change](std::string b) {
        return replace_first(
            change(b), "\tLandingInit()\n",
            "\tSwitchOff(CONSTELLATION_LINE, GRID_HORIZONTAL_DISP)\n\tSwitchOn(ASTERISM_DISP)\n"
            "\tSetDateTime(2026/2/15 21:30:00 9)\n\tLandingInit()\n\tSetPlanetariumLatitude(45)\n");
    });
    setenv(STOP_AFTER_FIRST_FRAME_VARIABLE, "1", 1);
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    kovalu_process kovalu(scratch.path());
    asterism_run run;
    const bool drawn = kovalu.wait_stopped(600);
    run.log = kovalu.log();
    picture screen;
    if (!drawn || !read_screen({0, 0, 480, 300}, screen)) return run;
    run.asterism_pixels = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) run.asterism_pixels += asterism_blue(screen.at(x, y));
    return run;
}

// A flipped byte makes a member of the asterisms' key group the key of nothing: its line is named
// with the file and the line of the command, and the group's other asterisms are drawn as before.
TEST(DamagedKeyGroup, AMemberThatNamesNothingIsNamedAndTheOthersStillDraw) {
    KVL_NEED(default_data_built(), "the default data set");
    ASSERT_TRUE(own_x_display().ready()) << "no Xvfb of its own";
    const std::string kvd = pristine_kvd();
    const asterism_run pristine = run_with_asterisms("pristine", [](std::string b) { return b; });
    const asterism_run flipped = run_with_asterisms("flipped", [](std::string b) {
        const size_t group = b.find("SetKeyGroup(ASTERISM_ALL");
        return flip(b, b.find("AST_TEAPOT", group) + 4, 0x10);
    });
    const std::string line = "universe.kvd:" + std::to_string(line_of(kvd, "SetKeyGroup(ASTERISM_ALL")) +
                             ": SetKeyGroup(ASTERISM_ALL, AST_SUMMER_TRIANGLE, ";
    const std::string what =
        "\"AST_DEAPOT\" names nothing: an object, asterism, switch or key group was expected";
    EXPECT_NE(flipped.log.find(line), std::string::npos) << flipped.log;
    EXPECT_NE(flipped.log.find(what), std::string::npos) << flipped.log;
    EXPECT_EQ(pristine.log.find("names nothing"), std::string::npos) << pristine.log;
    // Without the group the collection draws nothing: what is counted is the asterisms.
    const asterism_run without = run_with_asterisms("without", [](std::string b) {
        return replace_first(b, "SetKeyGroup(ASTERISM_ALL,", "SetKeyGroup(ASTERISM_NONE,");
    });
    ASSERT_GT(pristine.asterism_pixels, 200) << "no asterism drawn:\n" << pristine.log;
    EXPECT_LT(without.asterism_pixels, pristine.asterism_pixels / 10) << without.log;
    EXPECT_NEAR(double(flipped.asterism_pixels), double(pristine.asterism_pixels),
                0.1 * double(pristine.asterism_pixels))
        << "the other asterisms are not drawn as before:\n"
        << flipped.log;
}

}  // namespace
