#include "app/loading_sequence.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/splash.h"
#include "core/body_rotation_table.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "core/small_body_records.h"
#include "core/spacecraft_positions.h"
#include "deepsky/star_catalogue.h"
#include "formats/paths.h"
#include "formats/settings_file.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "gfx/model_mesh.h"
#include "scene/fixed_objects.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "shell_test_support.h"
#include "solar/model_files.h"
#include "solar/oort_cloud.h"
#include "solar/spacecraft.h"
#include "support/data_set_files.h"
#include "support/loaded_bodies.h"
#include "support/star_files.h"

namespace {

std::vector<std::string> positions_updates;

void record_positions(double jd, bool forced) {
    positions_updates.push_back(std::to_string(jd) + (forced ? " forced" : " unforced"));
}

// The loaders run with the splash window open, which shows each stage's message key (no UI texts
// are loaded), in a data directory holding only the minor-body catalogues, without which it stops.
class LoadingSequence : public ShellDirectory {
  protected:
    seam_guard<time_change_services> time_changes{time_change_calls};

    void SetUp() override {
        ShellDirectory::SetUp();
        init_default_directories();
        set_directory(directories[DIR_DATA], "./data/");
        std::filesystem::create_directories("data");
        write("small_object_3d_models.dat", "models\n");
        write("small_objects.dat", "minor bodies\n");
        positions_updates.clear();
        time_change_calls.move_bodies = record_positions;
        time_change_calls.refresh_orbit_curves = [](double) {};
        time_change_calls.refresh_orbit_samples = [] {};
        time_change_calls.follow_view_target = [] {};
        open_splash_window();
        ASSERT_NE(splash_window, nullptr) << platform_error();
        set_loading_message("");
    }
    void TearDown() override {
        close_splash();
        init_default_directories();
        ShellDirectory::TearDown();
    }
    static void write(const std::string& name, const std::string& content) {
        std::ofstream("data/" + name) << content;
    }
    // The minor bodies and spacecraft of the fixtures, so that every stage runs.
    static void copy_minor_body_fixtures() {
        const std::string fixtures = std::string(KVL_FIXTURES_DIR) + "/solar/";
        for (const char* name : {"small_objects.dat", "small_object_3d_models.dat"})
            std::filesystem::copy_file(fixtures + name, std::string("data/") + name,
                                       std::filesystem::copy_options::overwrite_existing);
        set_directory(directories[DIR_SPACECRAFT], fixtures);
    }
    // What a whole loading leaves that the next would add to.
    static void clear_loaded_data() {
        clear_loaded_small_objects();
        spacecraft_list.clear();
        spacecraft_positions.clear();
        model_list.clear();
        model_paths.clear();
    }
};

TEST_F(LoadingSequence, AMissingMinorBodyCatalogueEndsTheLoadingButTheTimeIsStillApplied) {
    const char* catalogues[][2] = {{"small_object_3d_models.dat", "models\n"},
                                   {"small_objects.dat", "minor bodies\n"}};
    for (const auto& [missing, content] : catalogues) {
        SCOPED_TRACE(missing);
        std::filesystem::remove(std::string("data/") + missing);
        set_loading_message("");
        positions_updates.clear();
        reset_shell_recorder();
        set_current_jd(2451545.25);
        positions_updates.clear();
        set_observer_orientation(quaternion<double>{0, 1, 0, 0});
        set_switch_bit(SWITCH_IMAGE_POPUP, true);
        for (scale_threshold& t : image_popup_thresholds) t.armed = false;

        testing::internal::CaptureStderr();
        load_data_and_set_time();
        const std::string note = testing::internal::GetCapturedStderr();

        EXPECT_EQ(loading_message(), "LOADING_MINOR_PLANETS");
        EXPECT_TRUE(oort_particles.empty()) << "no stage after the minor bodies";
        EXPECT_NE(note.find(std::string("data/") + missing), std::string::npos) << note;
        // The present time applied again, with the positions computed afresh from the loaded data.
        EXPECT_EQ(current_jd(), 2451545.25);
        EXPECT_EQ(positions_updates, std::vector<std::string>{"2451545.250000 forced"});
        // The view faces the start orientation, and the image pop-ups follow their switch.
        EXPECT_EQ(get_scene_camera().orientation, (quaternion<double>{1, 0, 0, 0}));
        EXPECT_TRUE(image_popup_thresholds[0].armed);
        EXPECT_TRUE(image_popup_thresholds[1].armed);
        write(missing, content);
    }
}

// The loading sequence's own catalogues, each replaced by a FIFO, a device, a folder, a file over the
// limit or one that cannot be read: named at once with the reason, and the loading goes on as without
// the file: without the minor bodies it ends there, without the stars it runs to the last stage.
TEST_F(LoadingSequence, ItsOwnCataloguesAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const std::string minor_bodies = "./data/small_objects.dat";
    expect_refused_as_missing(
        {minor_bodies, CATALOGUE_FILE, [] { load_all_data(); },
         [&](const std::string& why) {
             const std::string source =
                 why == "No such file or directory" ? "; " + directory_source(DIR_DATA) : "";
             return "Cannot open " + minor_bodies + ": " + why +
                    ": stars, galaxies, maps, topography and spacecraft are not loaded" + source + "\n";
         },
         true, [] { return loading_message() == "LOADING_MINOR_PLANETS" && oort_particles.empty(); }, true});

    copy_minor_body_fixtures();
    expect_refused_as_missing({"./data/hip.dat", BINARY_CATALOGUE_FILE,
                               [] {
                                   load_all_data();
                                   clear_loaded_data();
                               },
                               cannot_open("./data/hip.dat", "the catalogue stars are not shown"), true,
                               [] { return loading_message() == "LOADING_SPACECRAFT" && stars.empty(); },
                               true});
}

// The main star catalogue absent, or holding records that no star can be: either way a line says so.
struct star_catalogue_case {
    const char* name;
    int records_no_star_can_be;
    const char* line;
};

void PrintTo(const star_catalogue_case& c, std::ostream* out) {
    *out << c.name;
}

class LoadingOverFixtures : public LoadingSequence,
                            public testing::WithParamInterface<star_catalogue_case> {};

// Every stage on its real loaders, over a data directory holding the minor-body fixtures alone: what
// is missing is skipped, each star catalogue with a line saying what the sky lacks, and the loading
// reaches its last stage.
TEST_P(LoadingOverFixtures, EveryStageRunsToTheLastOverTheFilesThatAreThere) {
    copy_minor_body_fixtures();
    if (const int count = GetParam().records_no_star_can_be) {
        const std::vector<unsigned char> bytes =
            hip_bytes(std::vector<hip_record>(count, hip_record{.parallax = 1e-6f, .parallax_error = 0}));
        std::ofstream("data/hip.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_all_data(), 0) << "no quasar catalogue";
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_NE(note.find(GetParam().line), std::string::npos) << note;
    EXPECT_NE(note.find("Cannot open ./data/stars_exoplanet.dat: No such file or directory: the exoplanet "
                        "hosts without a catalogue "
                        "number are not shown\n"),
              std::string::npos)
        << note;
    EXPECT_EQ(loading_message(), "LOADING_SPACECRAFT");
    EXPECT_TRUE(stars.empty()) << "the star catalogues are optional";
    EXPECT_GE(find_object_index("ScaleLine0"), 0);
    EXPECT_GE(find_object_index("ScaleLineG0"), 0);
    EXPECT_EQ(small_object_count(), 5);
    EXPECT_EQ(oort_particles.size(), size_t(OORT_PARTICLE_COUNT));
    EXPECT_EQ(spacecraft_count(), 4);
    EXPECT_GE(find_object_index("LABEL_SC_A"), 0);
    EXPECT_GE(find_object_index("LABEL_OORT_CLOUD"), 0);
    clear_loaded_data();
}

INSTANTIATE_TEST_SUITE_P(
    StarCatalogue, LoadingOverFixtures,
    testing::Values(
        star_catalogue_case{
            "Absent", 0,
            "Cannot open ./data/hip.dat: No such file or directory: the catalogue stars are not shown\n"},
        star_catalogue_case{"RecordsNoStarCanBe", 98,
                            "./data/hip.dat: 98 records dropped of 98; the first: record 0, off the sky or "
                            "brighter than magnitude -2 (absolute -15) as no star is\n"}),
    [](const testing::TestParamInfo<star_catalogue_case>& info) { return std::string(info.param.name); });

}  // namespace
