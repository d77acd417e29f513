// The real program started on a copy of the default data set in which one file is cut, replaced by
// random bytes of its size, or emptied: a line names the file, and the first frame still shows the
// view (read back from the X server's screen). Each case runs in a process of its own with an X server
// of its own, so that ctest runs them side by side; the program stops itself once its first frame is
// on the screen, which is all a case needs.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/first_frame_stop.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/screen_picture.h"
#include "support/text_stream.h"

namespace {

namespace fs = std::filesystem;

enum class damage { cut, random, empty };

struct damaged_files {
    std::vector<std::string> files;  // in the data set
    damage how;
};

// How a file of the data set read at start-up in English is checked: cut in two, a text file may read
// as a whole shorter one, and a trajectory as a shorter one when the cut falls between records, so
// those need no line; nor does an empty list of shape models, which may hold none.
struct data_file {
    const char* file;
    bool cut_is_seen = true;
    bool emptiness_is_seen = true;
};

const data_file read_at_start[] = {
    {"kovalu.ini", false, true},
    {"locale/languages.dat", false},
    {"locale/english.lang", false},
    {"locale/japanese.lang", false},
    {"locale/ui_strings_en.txt", false},
    {"locale/star_names_en.txt", false},
    {"locale/constellation_names_en.txt", false},
    {"locale/galaxy_names_en.txt", false},
    {"locale/galactic_object_names_en.txt", false},
    {"locale/place_names_en.txt", false},
    {"program/programs.dat", false},
    {"program/universe.def", false},
    {"program/universe.kvd", false},
    {"program/universe.menu", false},
    {"program/locations.json"},
    {"program/selection.dat", false},
    {"program/named_stars.dat", false},
    {"Sun.ppi", false},
    {"Mercury.ppi", false},
    {"Venus.ppi", false},
    {"Earth_Moon_BC.ppi", false},
    {"Mars.ppi", false},
    {"Jupiter.ppi", false},
    {"Saturn.ppi", false},
    {"Uranus.ppi", false},
    {"Neptune.ppi", false},
    {"satellites.dat", false},
    {"small_object_3d_models.dat", false, false},
    {"small_objects.dat", false},
    {"saturn_ring_tau.dat"},
    {"saturn_rings.png"},
    {"hip.dat"},
    {"stars_exoplanet.dat", false},
    {"exoplanets_HIP_list.dat", false},
    {"S_stars.dat", false},
    {"ref_angle.dat", false},
    {"globular_clusters.dat", false},
    {"GC_model.dat"},
    {"KESO.dat", false},
    {"ourgalaxy_model.dat"},
    {"NBG.dat", false},
    {"Gaia_MW_intensity_map.dat"},
    {"H_alpha_intensity_map.dat"},
    {"cnst_illust.dat"},
    {"emmap.dat"},
    {"eclipse_settings.json"},
    {"constellations.json"},
    {"constellation_boundaries.json"},
    {"asterisms.json"},
    {"places_moon.dat", false},
    {"places_mars.dat", false},
    {"base.cfg"},
};

// Every file damaged each way; junk in every trajectory at once on top.
std::vector<damaged_files> all_cases() {
    std::vector<damaged_files> cases;
    for (const data_file& f : read_at_start)
        for (const damage how : {damage::cut, damage::random, damage::empty})
            cases.push_back({{f.file}, how});
    damaged_files trajectories{{}, damage::random};
    for (const data_file& f : read_at_start)
        if (std::string_view(f.file).ends_with(".ppi")) trajectories.files.push_back(f.file);
    cases.push_back(trajectories);
    return cases;
}

const char* const damage_names[] = {"Cut", "Random", "Empty"};

// Shown by ctest beside each case.
void PrintTo(const damaged_files& c, std::ostream* out) {
    *out << damage_names[int(c.how)];
    for (const std::string& file : c.files) *out << " " << file;
}

const data_file& row_of(const std::string& file) {
    for (const data_file& f : read_at_start)
        if (file == f.file) return f;
    throw std::out_of_range(file);
}

bool must_be_named(const std::string& file, damage how) {
    const data_file& row = row_of(file);
    return how == damage::random || (how == damage::cut && row.cut_is_seen) ||
           (how == damage::empty && row.emptiness_is_seen);
}

std::string damaged(const std::string& bytes, damage how, const std::string& file) {
    switch (how) {
    case damage::cut:
        return bytes.substr(0, bytes.size() / 2);
    case damage::random: {
        std::mt19937 generator(uint32_t(std::hash<std::string>{}(file)));
        std::string junk(bytes.size(), '\0');
        for (char& c : junk) c = char(generator());
        return junk;
    }
    case damage::empty:
        break;
    }
    return {};
}

// The data set as links to the built one, but the damaged files, which are written anew; the settings
// allow a second copy and put the window in the upper left corner, clear of the splash window in the
// middle of the screen.
void make_data_set(const fs::path& target, const damaged_files& c) {
    link_default_data(target);
    write_corner_window_settings(target);
    for (const std::string& file : c.files) {
        const std::string whole = file_bytes(target / file);
        fs::remove(target / file);
        std::ofstream(target / file, std::ios::binary) << damaged(whole, c.how, file);
    }
}

struct screen_figures {
    double lit = 0;    // share of the pixels brighter than a dim grey
    double white = 0;  // share of the near-white ones
};

// The view below the menu bar, which is drawn whatever the view shows.
screen_figures figures_of(const picture& p) {
    constexpr int MENU_BAR = 30;
    screen_figures f;
    for (int y = MENU_BAR; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const unsigned char* q = p.at(x, y);
            f.lit += p.level(x, y) > 40;
            f.white += q[0] > 230 && q[1] > 230 && q[2] > 230;
        }
    const double pixels = double(p.width()) * double(p.height() - MENU_BAR);
    if (pixels > 0) f.lit /= pixels, f.white /= pixels;
    return f;
}

std::string case_name(const testing::TestParamInfo<damaged_files>& info) {
    const std::string name = info.param.files.size() == 1 ? info.param.files.front() : "every_ppi";
    return std::regex_replace(name, std::regex("[^A-Za-z0-9]"), "_") + "_" +
           damage_names[int(info.param.how)];
}

class DamagedDataFile : public testing::TestWithParam<damaged_files> {};

TEST_P(DamagedDataFile, IsNamedAndTheViewStillDraws) {
    KVL_NEED(default_data_built(), "the default data set");
    ASSERT_TRUE(own_x_display().ready()) << "no Xvfb of its own";
    const damaged_files& c = GetParam();
    const scratch_directory scratch("kvl_damaged_" + case_name({c, 0}));
    ASSERT_NO_FATAL_FAILURE(make_data_set(scratch.path(), c));
    setenv(STOP_AFTER_FIRST_FRAME_VARIABLE, "1", 1);
    // Damaged settings may forbid a second copy: the lock of running copies stays the case's own.
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    kovalu_process kovalu(scratch.path());
    const bool drawn = kovalu.wait_stopped(600);
    const std::string log = kovalu.log();
    for (const std::string& file : c.files) {
        if (must_be_named(file, c.how)) {
            EXPECT_NE(log.find(fs::path(file).filename().string()), std::string::npos)
                << "no line names " << file << ":\n"
                << log;
        }
    }
    // What is left of the settings names no data set: the line that ends the run names them.
    if (c.files.front() == "kovalu.ini") {
        EXPECT_FALSE(drawn);
        EXPECT_EQ(kovalu.exit_code(60), 1) << log;
        return;
    }
    ASSERT_TRUE(drawn) << "no first frame:\n" << log;
    picture screen;
    ASSERT_TRUE(read_screen({0, 0, 480, 300}, screen));
    const screen_figures f = figures_of(screen);
    EXPECT_GT(f.lit, 0.01) << "the view is dark:\n" << log;
    EXPECT_LT(f.white, 0.05) << "the view is washed white:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(EveryFileReadAtStart, DamagedDataFile, testing::ValuesIn(all_cases()), case_name);

TEST(MissingSettings, OneFirstLineSaysWhereKovaluLookedAndItEndsWithOne) {
    const scratch_directory scratch("kvl_no_settings");
    const std::string here = scratch.path().string();
    const std::string binary = (build_tree / "kovalu").string();
    const std::string command = "cd '" + here + "' && '" + binary + "' 2>&1 >/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string printed;
    char chunk[4096];
    while (size_t got = std::fread(chunk, 1, sizeof chunk, out)) printed.append(chunk, got);
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << printed;
    EXPECT_EQ(printed.rfind("No settings file was found in the directory Kovalu started in (" + here +
                                "): it looked for " + here + "/kovalu_",
                            0),
              0u)
        << printed;
    EXPECT_NE(printed.find(".ini and " + here + "/kovalu.ini\n"), std::string::npos) << printed;
}

}  // namespace
