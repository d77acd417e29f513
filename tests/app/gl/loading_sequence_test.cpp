#include "app/loading_sequence.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/loading_services.h"
#include "app/splash.h"
#include "core/body_rotation_table.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "formats/paths.h"
#include "gfx/label.h"
#include "gfx/model_mesh.h"
#include "loading_fakes.h"
#include "scene/fixed_objects.h"
#include "scene/object_table.h"
#include "shell_test_support.h"
#include "solar/model_files.h"
#include "solar/oort_cloud.h"
#include "solar/small_objects.h"
#include "solar/spacecraft.h"

namespace {

std::vector<std::string> positions_updates;

void record_positions(double jd, bool forced) {
    positions_updates.push_back(std::to_string(jd) + (forced ? " forced" : " unforced"));
}

// The loaders run with the splash window open, which shows each stage's message key (no UI texts
// are loaded), in a data directory holding only the files the loading opens itself.
class LoadingSequence : public ShellDirectory {
  protected:
    void SetUp() override {
        ShellDirectory::SetUp();
        init_default_directories();
        set_directory(directories[DIR_DATA], "./data/");
        std::filesystem::create_directories("data");
        write("small_object_3d_models.dat", "models\n");
        write("small_objects.dat", "minor bodies\n");
        write("hip.dat", "hip\n");
        write("stars_exoplanet.dat", "exoplanet stars\n");
        loading_calls.clear();
        positions_updates.clear();
        set_time_change_services({record_positions, nullptr});
        open_splash_window();
        ASSERT_NE(splash_window, nullptr) << platform_error();
        set_loading_message("");
    }
    void TearDown() override {
        close_splash();
        set_time_change_services({});
        init_default_directories();
        ShellDirectory::TearDown();
    }
    static void write(const std::string& name, const std::string& content) {
        std::ofstream("data/" + name) << content;
    }
};

const std::vector<std::string> up_to_minor_bodies = {
    "init_floating_object | ",
    "init_fixed_view_point | ",
    "init_sun_object | ",
    "load_sun_trajectory Sun.ppi | LOADING_PLANETS",
    "load_planet_trajectories | LOADING_PLANETS",
    "load_planets | LOADING_PLANETS",
    "normalise_planet_elements | LOADING_PLANETS",
    "init_planet_orbits | LOADING_PLANETS",
    "load_satellites data | LOADING_PLANETS",
    "init_satellite_orbits | LOADING_PLANETS",
    "load_small_object_models models | LOADING_MINOR_PLANETS",
};

const std::vector<std::string> the_rest = {
    "load_small_objects minor bodies | LOADING_MINOR_PLANETS",
    "load_ryugu_trajectory Ryugu.ppi | LOADING_MINOR_PLANETS",
    "generate_oort_particles | INIT_OORT_CLOUD",
    "init_oort_cloud | INIT_OORT_CLOUD",
    "load_hip_stars hip | LOADING_STARS",
    "load_text_stars exoplanet stars | LOADING_STARS",
    "build_star_octree | LOADING_STARS",
    "load_exoplanet_host_list exoplanets_HIP_list.dat | LOADING_EXOPLANETS",
    "load_s_stars data | LOADING_EXOPLANETS",
    "load_ref_angles ref_angle.dat | INIT_S_STARS",
    "init_fast_pow | INIT_S_STARS",
    "load_globular_clusters data | LOADING_GLOBULAR_CLUSTERS",
    "generate_cluster_star_offsets | LOADING_GLOBULAR_CLUSTERS",
    "load_gc_model data | LOADING_GLOBULAR_CLUSTER_MODEL",
    "load_keso_objects data | LOADING_KESO_OBJECTS",
    "add_our_galaxy_object | LOADING_KESO_OBJECTS",
    "load_our_galaxy_model data | LOADING_OUR_GALAXY_MODEL",
    "load_nearby_galaxies data | LOADING_NEARBY_GALAXIES",
    "init_halo_particle_sets | LOADING_NEARBY_GALAXIES",
    "load_sdss_galaxies data | LOADING_DISTANT_GALAXIES",
    "load_sdss_qsos data | LOADING_QSOS",
    "load_gaia_mw_map data | LOADING_GAIA_MILKYWAY",
    "load_halpha_map data | LOADING_H_ALPHA_MAP",
    "load_constellation_illustrations data | LOADING_CONSTELLATION_ILLUSTS",
    "init_planet_atmospheres | LOADING_CONSTELLATION_ILLUSTS",
    "load_emmap emmap.dat | LOADING_EARTH_ATMOSPHERE",
    "load_topography data | LOADING_TOPOGRAPHY",
    "link_planet_places_and_topography | LOADING_TOPOGRAPHY",
    "link_satellite_places_and_topography | LOADING_TOPOGRAPHY",
    "load_eclipse_settings eclipse_settings.json | LOADING_TOPOGRAPHY",
    "load_spacecraft_list | LOADING_SPACECRAFT",
    "add_spacecraft_labels | LOADING_SPACECRAFT",
    "create_scale_lines ScaleLine 18 | LOADING_SPACECRAFT",
    "create_scale_lines ScaleLineG 19 | LOADING_SPACECRAFT",
};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LoadingSequence, StagesRunInOrderEachUnderItsMessage) {
    EXPECT_EQ(load_all_data(), 42) << "the quasar loader's result";
    EXPECT_EQ(loading_calls, joined(up_to_minor_bodies, the_rest));
}

TEST_F(LoadingSequence, CatalogueFilesThatTheLoadingOpensMaySeparatelyBeMissing) {
    std::filesystem::remove("data/hip.dat");
    std::filesystem::remove("data/stars_exoplanet.dat");
    testing::internal::CaptureStderr();
    load_all_data();
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "Cannot open ./data/hip.dat: the catalogue stars are not shown\n"
        "Cannot open ./data/stars_exoplanet.dat: the exoplanet hosts without a catalogue number are not "
        "shown\n");
    std::vector<std::string> expected = joined(up_to_minor_bodies, the_rest);
    std::erase_if(expected, [](const std::string& call) {
        return call.starts_with("load_hip_stars") || call.starts_with("load_text_stars");
    });
    EXPECT_EQ(loading_calls, expected);
}

TEST_F(LoadingSequence, RecordsOfTheStarCatalogueThatNoStarCanBeAreCountedInOneLine) {
    const seam_guard<loading_services> junk{loader_calls};
    loader_calls.load_hip_stars = [](FILE*) { return 98; };
    testing::internal::CaptureStderr();
    load_all_data();
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "./data/hip.dat: 98 records skipped that no star can be (off the sky, or brighter than magnitude -2 "
        "or absolute magnitude -15)\n");
}

TEST_F(LoadingSequence, AMissingMinorBodyCatalogueEndsTheLoadingButTheTimeIsStillApplied) {
    const char* catalogues[][2] = {{"small_object_3d_models.dat", "models\n"},
                                   {"small_objects.dat", "minor bodies\n"}};
    for (const auto& [missing, content] : catalogues) {
        SCOPED_TRACE(missing);
        std::filesystem::remove(std::string("data/") + missing);
        set_loading_message("");
        loading_calls.clear();
        positions_updates.clear();
        reset_shell_recorder();
        set_current_jd(2451545.25);
        positions_updates.clear();

        testing::internal::CaptureStderr();
        load_data_and_set_time();
        const std::string note = testing::internal::GetCapturedStderr();

        std::vector<std::string> expected = up_to_minor_bodies;
        if (std::string(missing) == "small_object_3d_models.dat") expected.pop_back();
        expected.push_back(
            "set_observer_orientation 1.000000 0.000000 0.000000 0.000000 | LOADING_MINOR_PLANETS");
        EXPECT_EQ(loading_calls, expected);
        EXPECT_NE(note.find(std::string("data/") + missing), std::string::npos) << note;
        // The present time applied again, with the positions computed afresh from the loaded data.
        EXPECT_EQ(current_jd(), 2451545.25);
        EXPECT_EQ(positions_updates, std::vector<std::string>{"2451545.250000 forced"});
        EXPECT_EQ(recorded_calls(), std::vector<std::string>{"cache_image_popup_switch"});
        write(missing, content);
    }
}

// The minor-body, Oort-cloud and spacecraft stages on their real loaders, over the fixture files.
TEST_F(LoadingSequence, RealMinorBodyAndSpacecraftLoadersRunToTheLastStage) {
    const std::string fixtures = std::string(KVL_FIXTURES_DIR) + "/solar/";
    for (const char* name : {"small_objects.dat", "small_object_3d_models.dat"})
        std::filesystem::copy_file(fixtures + name, std::string("data/") + name,
                                   std::filesystem::copy_options::overwrite_existing);
    set_directory(directories[DIR_SPACECRAFT], fixtures);
    seam_guard<loading_services> real{loader_calls};
    loader_calls.load_small_object_models = load_small_object_models;
    loader_calls.load_small_objects = load_small_objects;
    loader_calls.load_ryugu_trajectory = load_ryugu_trajectory;
    loader_calls.generate_oort_particles = generate_oort_particles;
    loader_calls.init_oort_cloud = init_oort_cloud;
    loader_calls.load_spacecraft_list = load_spacecraft_list;
    loader_calls.add_spacecraft_labels = add_spacecraft_labels;

    testing::internal::CaptureStderr();
    EXPECT_EQ(load_all_data(), 42);
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(loading_calls.empty());
    EXPECT_EQ(loading_calls.back(), "create_scale_lines ScaleLineG 19 | LOADING_SPACECRAFT");
    EXPECT_EQ(small_object_count(), 5);
    EXPECT_EQ(oort_particles.size(), size_t(OORT_PARTICLE_COUNT));
    EXPECT_EQ(spacecraft_count(), 4);
    EXPECT_GE(find_object_index("LABEL_SC_A"), 0);
    EXPECT_GE(find_object_index("LABEL_OORT_CLOUD"), 0);

    small_objects.clear();
    spacecraft_list.clear();
    spacecraft_positions.clear();
    model_list.clear();
    model_paths.clear();
    labels.clear();
    fixed_objects.clear();
    clear_scene_objects();
    body_rotations.clear();
    body_rotation_keys.clear();
}

}  // namespace
