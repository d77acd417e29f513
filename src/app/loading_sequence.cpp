/*
 * Loads every data file at start-up in stages from the data directory slot: planets, minor bodies,
 * the Oort cloud, stars, clusters and galaxies, surface maps and spacecraft, naming each stage on
 * the splash window. load_all_data copies the slot once and passes it to each stage. It stops
 * early with 0 when a minor-body file cannot be opened, and otherwise returns the quasar loader's
 * result. load_data_and_set_time runs that loading, resets the observer orientation to identity,
 * then passes current_jd() to set_current_jd.
 */
#include "app/loading_sequence.h"

#include <cstdio>

#include "app/splash.h"
#include "core/cf96_ephemeris.h"
#include "core/current_time.h"
#include "core/kvl_object.h"
#include "core/small_body_records.h"
#include "deepsky/galactic_center.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/maser_sources.h"
#include "deepsky/milkyway_maps.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/point_clouds.h"
#include "deepsky/s_stars.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_objects.h"
#include "deepsky/star_services.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/settings_file.h"
#include "guides/constellation_illustrations.h"
#include "scene/fixed_objects.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/list_commands.h"
#include "script/object_table.h"
#include "solar/oort_cloud.h"
#include "solar/planet_orbits.h"
#include "solar/planet_trajectories.h"
#include "solar/planets.h"
#include "solar/satellites.h"
#include "solar/scale_lines.h"
#include "solar/small_objects.h"
#include "solar/spacecraft.h"
#include "solar/sun.h"
#include "surface/eclipse_settings.h"
#include "surface/emission_map.h"
#include "surface/planet_atmospheres.h"
#include "surface/topography.h"

namespace {

// When the file cannot be opened the stage goes on without the catalogue; otherwise
// report_hip_read gets the path and the loader's result.
void load_hip_file(const std::string& path) {
    const unique_file file = open_or_report(path, BINARY_CATALOGUE_FILE, "the catalogue stars are not shown");
    if (!file) return;
    report_hip_read(path, load_hip_stars(file.get()));
}

// Planet orbits are initialised after the elements are normalised, and satellite orbits after the
// satellites are loaded, so each initialisation runs on loaded data.
void load_planet_stage(const directory_slot& data) {
    show_loading_message("LOADING_PLANETS");
    load_sun_trajectory(make_path(data, "Sun.ppi"));
    load_planet_trajectories();
    load_cf96_file(make_path(data, "cf96.dat"));
    load_planets();
    normalise_planet_elements();
    init_planet_orbits();
    load_satellites(data);
    init_satellite_orbits();
}

// `empty_means`: what a file of no record lacks; empty when it may hold none.
bool read_minor_body_file(const directory_slot& data, const char* name, void (*load)(FILE*),
                          const char* empty_means, size_t longest_line) {
    const std::string path = make_path(data, name);
    open_failure failure;
    const unique_file file(open_named_file(path, CATALOGUE_FILE, failure));
    // A failure here stops the whole loading, unlike the other files, which are skipped one by
    // one.
    if (!file) {
        // Usually the whole data set is not where the settings say: name the directory and what named it.
        const std::string source = failure.missing ? "; " + directory_source(DIR_DATA) : "";
        std::fprintf(
            stderr, "Cannot open %s: %s: stars, galaxies, maps, topography and spacecraft are not loaded%s\n",
            printable_text(path, 400).c_str(), failure.why.c_str(), source.c_str());
        return false;
    }
    // Held for the whole load call and released on return, after the file has been read.
    const key_data_file_scope report(path, empty_means, longest_line);
    load(file.get());
    return true;
}

// False only when one of the two files cannot be opened; what the loaders find inside does not
// change the result.
bool load_minor_body_stage(const directory_slot& data) {
    show_loading_message("LOADING_MINOR_PLANETS");
    // The shape models are few and may be none.
    if (!read_minor_body_file(data, "small_object_3d_models.dat", load_small_object_models, "",
                              RECORD_LINE_LIMIT))
        return false;
    // Reached only when the models file opened; a missing models file stops the stage before this
    // one is tried.
    if (!read_minor_body_file(data, "small_objects.dat", load_small_objects, "no minor body is shown",
                              RECORD_LINE_LIMIT))
        return false;
    load_ryugu_trajectory(make_path(data, "Ryugu.ppi"));
    return true;
}

void load_oort_cloud_stage() {
    show_loading_message("INIT_OORT_CLOUD");
    generate_oort_particles();
    init_oort_cloud();
}

void load_star_stages(const directory_slot& data) {
    show_loading_message("LOADING_STARS");
    load_hip_file(make_path(data, "hip.dat"));
    const std::string text_stars = make_path(data, "stars_exoplanet.dat");
    // The text catalogue may be absent: the octree is then built after hip.dat alone, since
    // build_star_octree runs either way.
    if (const unique_file file = open_or_report(
            text_stars, CATALOGUE_FILE, "the exoplanet hosts without a catalogue number are not shown")) {
        const key_data_file_scope report(
            text_stars, "the exoplanet hosts without a catalogue number are not shown", RECORD_LINE_LIMIT);
        load_text_stars(file.get());
    }
    build_star_octree();
    show_loading_message("LOADING_EXOPLANETS");
    load_exoplanet_host_list(make_path(data, "exoplanets_HIP_list.dat"));
    load_s_stars(data);
    show_loading_message("INIT_S_STARS");
    load_ref_angles(make_path(data, "ref_angle.dat"));
    init_fast_pow();
}

// The quasar loader's result.
int load_galaxy_stages(const directory_slot& data) {
    show_loading_message("LOADING_GLOBULAR_CLUSTERS");
    load_globular_clusters(data);
    generate_cluster_star_offsets();
    show_loading_message("LOADING_GLOBULAR_CLUSTER_MODEL");
    load_gc_model(data);
    show_loading_message("LOADING_KESO_OBJECTS");
    load_keso_objects(data);
    add_our_galaxy_object();
    show_loading_message("LOADING_OUR_GALAXY_MODEL");
    load_our_galaxy_model(data);
    show_loading_message("LOADING_NEARBY_GALAXIES");
    load_nearby_galaxies(data);
    init_halo_particle_sets();
    show_loading_message("LOADING_DISTANT_GALAXIES");
    load_sdss_galaxies(data);
    show_loading_message("LOADING_QSOS");
    // The quasar result is kept and returned only after the two Milky Way maps are loaded.
    const int result = load_sdss_qsos(data);
    show_loading_message("LOADING_GAIA_MILKYWAY");
    load_gaia_mw_map(data);
    show_loading_message("LOADING_H_ALPHA_MAP");
    load_halpha_map(data);
    return result;
}

void load_surface_stages(const directory_slot& data) {
    show_loading_message("LOADING_CONSTELLATION_ILLUSTS");
    load_constellation_illustrations(data);
    init_planet_atmospheres();
    show_loading_message("LOADING_EARTH_ATMOSPHERE");
    load_emmap(make_path(data, "emmap.dat"));
    show_loading_message("LOADING_TOPOGRAPHY");
    load_topography(data);
    link_planet_places_and_topography();
    link_satellite_places_and_topography();
    load_eclipse_settings(make_path(data, "eclipse_settings.json"));
}

void load_spacecraft_stage() {
    show_loading_message("LOADING_SPACECRAFT");
    load_spacecraft_list();
    add_spacecraft_labels();
    create_scale_lines("ScaleLine", OBJECT_SCALE_LINE);
    create_scale_lines("ScaleLineG", OBJECT_GALACTIC_SCALE_LINE);
}

}  // namespace

int load_all_data() {
    // A copy: the slot stays the same for the whole loading.
    const directory_slot data = directories[DIR_DATA];
    init_floating_object();
    init_fixed_view_point();
    init_sun_object();
    load_planet_stage(data);
    // A missing minor-body file ends the loading here with 0: no Oort cloud, stars, galaxies,
    // maps, topography or spacecraft are loaded, as the printed message says.
    if (!load_minor_body_stage(data)) return 0;
    load_oort_cloud_stage();
    load_star_stages(data);
    const int result = load_galaxy_stages(data);
    load_surface_stages(data);
    load_spacecraft_stage();
    return result;
}

void load_data_and_set_time() {
    // The result of load_all_data is dropped, so a loading that stopped early still goes on to set
    // the orientation and the time.
    load_all_data();
    set_observer_orientation(quaternion<double>{1, 0, 0, 0});
    set_current_jd(current_jd());
    cache_image_popup_switch();
}

int load_cf96_file(const std::string& path) {
    // The data set may leave the ephemeris out.
    const unique_file file =
        open_if_present(path, TRAJECTORY_FILE, "the planets' positions are computed without it");
    // With the file open, the ephemeris reads the bytes left in the stream; without it, 0 is
    // returned and nothing is read.
    return file ? cf96.read(file.get(), stream_bytes_left(file.get())) : 0;
}
