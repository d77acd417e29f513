/*
 * Builds the fixed lookup tables that menu files and the menu bar rely on. Menu keywords map to
 * item kinds, and menu text keys map to built-in commands, switch names and mode options. Numeric
 * menu-bar ids map to command keys, switch ids, options, targets and view targets. Each table is
 * made once by a make_ function and kept in a function-local static, so it is built on first use
 * and then shared read-only. build_builtin_command_sets parses each built-in command through the
 * command bindings and stores the result in menu_command_sets.
 */
#include "display/menu_keyword_tables.h"

#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "formats/locks.h"
#include "script/command_parser.h"
#include "script/command_table.h"
#include "script/menu_command_sets.h"
#include "script/switch_names.h"

namespace {

// Rows whose value counts from 0 in the order given.
template <class Key>
void add_counted(std::map<Key, mode_option, std::less<>>& table, int mode, std::initializer_list<Key> keys) {
    // Values follow list order; for example, the atmosphere keys give NONE 0, SINGLE_SCAT 1 and
    // MULTI_SCAT 2. Reordering a list changes the values, and emplace keeps the first row when a
    // key appears twice.
    int value = 0;
    for (const Key& key : keys) table.emplace(key, mode_option{mode, value++});
}

void add_id_run(std::map<int, mode_option>& table, int mode, int first_id, int count) {
    // Maps ids first_id to first_id + count - 1 onto values 0 to count - 1; for example,
    // (TOPO_ZOOM, 15030, 5) gives 15030 as 0 through 15034 as 4.
    for (int value = 0; value < count; ++value) table.emplace(first_id + value, mode_option{mode, value});
}

std::map<std::string, key_value, std::less<>> make_builtin_commands() {
    // Each row maps a menu text key to a command name, which is looked up among the command
    // bindings, and its parameter text; an empty value means the command takes no parameter. The
    // rows are only parsed later, in build_builtin_command_sets.
    std::map<std::string, key_value, std::less<>> rows = {
        {"MENU_CMD_EXIT_ALL", {"ExitAll", ""}},
        {"MENU_CMD_LANDING_INIT", {"LandingInit", ""}},
        {"MENU_CMD_GOTO_TARGET", {"GotoTarget", ""}},
        {"MENU_CMD_SET_PRESENT_TIME", {"SetPresentTime", ""}},
        {"MENU_CMD_RESET_VIEW_TARGET", {"ResetViewTarget", ""}},
        {"MENU_CMD_RESET_VIEW_ANGLE", {"ResetViewAngle", ""}},
        {"MENU_CMD_ENTER_BLACKOUT_MODE", {"EnterSubMode", "SUBMODE_BLACKOUT"}},
        {"MENU_CMD_STAR_BRIGHTEN", {"ChangeStarBrightness", "BRIGHTEN"}},
        {"MENU_CMD_STAR_DARKEN", {"ChangeStarBrightness", "DARKEN"}},
        {"MENU_CMD_STAR_DEFAULT_BRIGHTNESS", {"ChangeStarBrightness", "DEFAULT"}},
        {"MENU_CMD_MW_BRIGHTEN", {"ChangeMWBrightness", "BRIGHTEN"}},
        {"MENU_CMD_MW_DARKEN", {"ChangeMWBrightness", "DARKEN"}},
        {"MENU_CMD_MW_DEFAULT_BRIGHTNESS", {"ChangeMWBrightness", "DEFAULT"}},
        {"MENU_CMD_H_ALPHA_BRIGHTEN", {"ChangeHAlphaBrightness", "BRIGHTEN"}},
        {"MENU_CMD_H_ALPHA_DARKEN", {"ChangeHAlphaBrightness", "DARKEN"}},
        {"MENU_CMD_H_ALPHA_DEFAULT_BRIGHTNESS", {"ChangeHAlphaBrightness", "DEFAULT"}},
        {"MENU_CMD_SPEED_FASTER", {"ChangeSpeed", "FASTER"}},
        {"MENU_CMD_SPEED_SLOWER", {"ChangeSpeed", "SLOWER"}},
        {"MENU_CMD_SPEED_DEFAULT", {"ChangeSpeed", "DEFAULT"}},
    };
    // Each scale adds a row such as "MENU_CMD_SCL_1AU" for ChangeScale with "1AU".
    // make_bar_command_keys walks the same list of scale names to number its ids, so the two lists
    // must stay in step.
    for (const char* scale : {"10MKM", "1AU", "10AU", "100AU", "1KAU", "10KAU", "1LY", "10LY", "100LY",
                              "1KLY", "10KLY", "100KLY", "1MLY", "10MLY", "100MLY", "1GLY", "10GLY"})
        rows.emplace(std::string("MENU_CMD_SCL_") + scale, key_value{"ChangeScale", scale});
    return rows;
}

// The switches whose key is "MENU_SW_" and their own name.
constexpr const char* plain_switch_keys[] = {"SUN_DISP",
                                             "SUN_NAME",
                                             "SUN_GLARE",
                                             "PLANET_DISP",
                                             "PLANET_NAME",
                                             "PLANET_ORBIT",
                                             "PLANET_SELECT",
                                             "PLANET_DISP_BILLBOARD",
                                             "PLANET_AXIS",
                                             "PLANET_CLOUD",
                                             "PLANET_CITY_LIGHT",
                                             "SATELLITE_DISP",
                                             "SATELLITE_NAME",
                                             "SATELLITE_ORBIT",
                                             "SATELLITE_SELECT",
                                             "TNO_DISP",
                                             "TNO_NAME",
                                             "TNO_ORBIT",
                                             "TNO_SELECT",
                                             "OORT_CLOUD_DISP",
                                             "ISO_DISP",
                                             "ISO_NAME",
                                             "ISO_ORBIT",
                                             "ISO_SELECT",
                                             "STAR_DISP",
                                             "STAR_NAME",
                                             "STAR_ORBIT",
                                             "STAR_SELECT",
                                             "STAR_BAYER",
                                             "STAR_FRAMSTEED",
                                             "STAR_HIP",
                                             "OUR_GALAXY_DISP",
                                             "OUR_GALAXY_NAME",
                                             "NEARBY_GALAXY_DISP",
                                             "NEARBY_GALAXY_NAME",
                                             "NEARBY_GALAXY_SELECT",
                                             "DISTANT_GALAXY_DISP",
                                             "QSO_DISP",
                                             "CMB_DISP",
                                             "SPACECRAFT_DISP",
                                             "SPACECRAFT_NAME",
                                             "SPACECRAFT_TRAJECTORY",
                                             "SPACECRAFT_SELECT",
                                             "ECLIPSE_DISP",
                                             "ECLIPSE_BORDER",
                                             "ECLIPSE_APPLY_ZOOM",
                                             "MILKYWAY_GRAYSCALE",
                                             "CONSTELLATION_NAME",
                                             "CONSTELLATION_LINE",
                                             "CONSTELLATION_ILLUST",
                                             "CONSTELLATION_BOUNDARY",
                                             "CONSTELLATION_SELECT_SPACE",
                                             "ASTERISM_DISP",
                                             "ASTERISM_NAME",
                                             "ASTERISM_SELECT_SPACE",
                                             "DATE_FADE",
                                             "HEAD_LIGHT",
                                             "SINGLE_EYE",
                                             "ENABLE_SHADER",
                                             "REALTIME_MODE",
                                             "CALC_ABERRATION"};

string_table make_switch_keys() {
    // These rows cover the switches whose menu key differs from the switch name. The plain ones
    // are added after them with emplace, so an explicit row here wins if both give the same key.
    string_table rows = {
        {"MENU_SW_MP_DISP", "MINOR_PLANET_DISP"},
        {"MENU_SW_MP_NAME", "MINOR_PLANET_NAME"},
        {"MENU_SW_MP_ORBIT", "MINOR_PLANET_ORBIT"},
        {"MENU_SW_MP_SELECT", "MINOR_PLANET_SELECT"},
        {"MENU_SW_SGR_A_STAR", "SGR_A_ST_DISP"},
        {"MENU_SW_GAL_CENTER_BG", "GALACTIC_CENTER_BG_DISP"},
        {"MENU_SW_GLOB_CLSTR", "GLOB_CLSTR_DISP"},
        {"MENU_SW_KESO_OBJECT", "KESO_OBJECT_DISP"},
        {"MENU_SW_MARK_VIRGO_CLUSTER", "VIRGO_CLUSTER_MARK"},
        {"MENU_SW_CONSTELLATION_SELECT_PLANETARIUM", "CONSTELLATION_SELECT_PLNT"},
        {"MENU_SW_ASTERISM_SELECT_PLANETARIUM", "ASTERISM_SELECT_PLNT"},
        {"MENU_SW_GRID_CELESTIAL", "GRID_CELESTIAL_DISP"},
        {"MENU_SW_GRID_ECLIPTIC", "GRID_ECLIPTIC_DISP"},
        {"MENU_SW_GRID_GALACTIC", "GRID_GALACTIC_DISP"},
        {"MENU_SW_HORIZON_COORD", "GRID_HORIZONTAL_DISP"},
        {"MENU_SW_SCALE_CIRCLE", "SCALE_CIRCLE_DISP"},
        {"MENU_SW_SCALE_SQUARE", "SCALE_SQUARE_DISP"},
        {"MENU_SW_GROUND", "GROUND_DISP"},
        {"MENU_SW_DATE", "DATE_DISP"},
        {"MENU_SW_DATE_SEC", "DATE_DISP_SEC"},
        {"MENU_SW_SUBTITLES", "SUBTITLES_DISP"},
        {"MENU_SW_VIEW_INFO", "VIEW_INFO_DISP"},
        {"MENU_SW_SURFACE_POINTER", "SURFACE_POINTER_DISP"},
        {"MENU_SW_INFO_WINDOW", "INFO_WINDOW_DISP"},
        {"MENU_SW_QUVO_LOGO", "QUVO_LOGO_DISP"},
        {"MENU_SW_ON_SCREEN_CREDITS", "ON_SCREEN_CREDITS_DISP"},
        {"MENU_SW_APP_TITLE", "APP_TITLE_DISP"},
        {"MENU_SW_ABOUT", "ABOUT_DISP"},
        {"MENU_SW_DEBUG", "DEBUG_DISP"},
        {"MENU_SW_KEY_HELP", "KEY_HELP_DISP"},
        {"MENU_SW_FPS", "FPS_DISP"},
    };
    // For example, "SUN_DISP" adds "MENU_SW_SUN_DISP" for the switch named SUN_DISP.
    for (const char* name : plain_switch_keys) rows.emplace(std::string("MENU_SW_") + name, name);
    return rows;
}

// Each option key maps to a mode and the value it sets; the values come from each list's order
// through add_counted. The bar's id runs in make_bar_options rely on the same value numbers.
std::map<std::string, mode_option, std::less<>> make_option_keys() {
    std::map<std::string, mode_option, std::less<>> rows;
    // The thirteen time steps get the values 0 to 12; the bar run that starts at 17010 gives the
    // same values.
    add_counted<std::string>(rows, TIME_STEP,
                             {"MENU_TIMESTEP_1SEC", "MENU_TIMESTEP_10SEC", "MENU_TIMESTEP_1MIN",
                              "MENU_TIMESTEP_10MIN", "MENU_TIMESTEP_1HOUR", "MENU_TIMESTEP_4HOURS",
                              "MENU_TIMESTEP_1_SIDEREAL_DAY", "MENU_TIMESTEP_1DAY", "MENU_TIMESTEP_1WEEK",
                              "MENU_TIMESTEP_1MONTH", "MENU_TIMESTEP_1YEAR", "MENU_TIMESTEP_10YEARS",
                              "MENU_TIMESTEP_100YEARS"});
    add_counted<std::string>(
        rows, ATMOSPHERE,
        {"MENU_ATMOSPHERE_NONE", "MENU_ATMOSPHERE_SINGLE_SCAT", "MENU_ATMOSPHERE_MULTI_SCAT"});
    add_counted<std::string>(
        rows, ZOOM,
        {"MENU_ZOOM_REAL_SCALE", "MENU_ZOOM_1", "MENU_ZOOM_2", "MENU_ZOOM_3", "MENU_ZOOM_4", "MENU_ZOOM_5"});
    add_counted<std::string>(rows, TOPO_ZOOM,
                             {"MENU_TOPO_ZOOM_REAL_SCALE", "MENU_TOPO_ZOOM_1", "MENU_TOPO_ZOOM_2",
                              "MENU_TOPO_ZOOM_3", "MENU_TOPO_ZOOM_4"});
    add_counted<std::string>(rows, LANDING,
                             {"MENU_LANDING_MODE_HORIZONTAL", "MENU_LANDING_MODE_SURFACE_VIEW"});
    add_counted<std::string>(rows, STAR_MARK,
                             {"MENU_MARK_NONE", "MENU_MARK_BINARIES", "MENU_MARK_EXOPLANETS"});
    add_counted<std::string>(rows, MILKYWAY,
                             {"MENU_MILKYWAY_NONE", "MENU_MILKYWAY_DEFAULT", "MENU_MILKYWAY_BRIGHT",
                              "MENU_MILKYWAY_IR", "MENU_MILKYWAY_CMB"});
    // "EQUITORIAL" is the spelling that menu files use.
    add_counted<std::string>(rows, VIEW_UP_DIRECTION,
                             {"MENU_VIEW_UP_DIRECTION_BASE_CAMERA", "MENU_VIEW_UP_DIRECTION_ECLIPTIC_NORTH",
                              "MENU_VIEW_UP_DIRECTION_EQUITORIAL_NORTH",
                              "MENU_VIEW_UP_DIRECTION_GALACTIC_NORTH", "MENU_VIEW_UP_DIRECTION_ZENITH"});
    add_counted<std::string>(rows, FULL_SCREEN,
                             {"MENU_FULLSCREEN_NONE", "MENU_FULLSCREEN_SINGLE", "MENU_FULLSCREEN_MULTI"});
    add_counted<std::string>(rows, FONT_SIZE,
                             {"MENU_FONT_SIZE_LARGEST", "MENU_FONT_SIZE_LARGER", "MENU_FONT_SIZE_MEDIUM",
                              "MENU_FONT_SIZE_SMALLER", "MENU_FONT_SIZE_SMALLEST"});
    return rows;
}

std::map<int, std::string> make_bar_command_keys() {
    // Bar ids for the built-in commands that the bar offers. The keys are rows of
    // menu_builtin_commands, but not every row has an id: exit-all, present time, blackout and the
    // speed commands have none.
    std::map<int, std::string> rows = {
        {11101, "MENU_CMD_LANDING_INIT"},
        {12900, "MENU_CMD_GOTO_TARGET"},
        {13800, "MENU_CMD_RESET_VIEW_TARGET"},
        {16305, "MENU_CMD_RESET_VIEW_ANGLE"},
        {15410, "MENU_CMD_STAR_BRIGHTEN"},
        {15411, "MENU_CMD_STAR_DARKEN"},
        {15412, "MENU_CMD_STAR_DEFAULT_BRIGHTNESS"},
        {15803, "MENU_CMD_MW_BRIGHTEN"},
        {15804, "MENU_CMD_MW_DARKEN"},
        {15805, "MENU_CMD_MW_DEFAULT_BRIGHTNESS"},
        {15810, "MENU_CMD_H_ALPHA_BRIGHTEN"},
        {15811, "MENU_CMD_H_ALPHA_DARKEN"},
        {15812, "MENU_CMD_H_ALPHA_DEFAULT_BRIGHTNESS"},
    };
    // The seventeen scales get consecutive ids in list order, from 10MKM at 14000 through 1AU at
    // 14001 up to 10GLY at 14016.
    int id = 14000;
    for (const char* scale : {"10MKM", "1AU", "10AU", "100AU", "1KAU", "10KAU", "1LY", "10LY", "100LY",
                              "1KLY", "10KLY", "100KLY", "1MLY", "10MLY", "100MLY", "1GLY", "10GLY"})
        rows.emplace(id++, std::string("MENU_CMD_SCL_") + scale);
    return rows;
}

std::map<int, int> make_bar_switches() {
    // Bar ids paired with switch names rather than menu keys. Several names are spelled
    // differently from their MENU_SW_ keys, such as MINOR_PLANET_DISP for MENU_SW_MP_DISP.
    const std::pair<int, const char*> rows[] = {{14900, "SUN_DISP"},
                                                {14901, "SUN_NAME"},
                                                {14902, "SUN_GLARE"},
                                                {15000, "PLANET_DISP"},
                                                {15001, "PLANET_NAME"},
                                                {15002, "PLANET_ORBIT"},
                                                {15003, "PLANET_SELECT"},
                                                {15004, "PLANET_DISP_BILLBOARD"},
                                                {15005, "PLANET_AXIS"},
                                                {15009, "PLANET_CLOUD"},
                                                {15010, "GROUND_DISP"},
                                                {15011, "PLANET_CITY_LIGHT"},
                                                {15012, "ECLIPSE_DISP"},
                                                {15013, "ECLIPSE_BORDER"},
                                                {15014, "ECLIPSE_APPLY_ZOOM"},
                                                {15100, "SATELLITE_DISP"},
                                                {15101, "SATELLITE_NAME"},
                                                {15102, "SATELLITE_ORBIT"},
                                                {15103, "SATELLITE_SELECT"},
                                                {15200, "MINOR_PLANET_DISP"},
                                                {15201, "MINOR_PLANET_NAME"},
                                                {15202, "MINOR_PLANET_ORBIT"},
                                                {15203, "MINOR_PLANET_SELECT"},
                                                {15300, "TNO_DISP"},
                                                {15301, "TNO_NAME"},
                                                {15302, "TNO_ORBIT"},
                                                {15303, "TNO_SELECT"},
                                                {15304, "OORT_CLOUD_DISP"},
                                                {15310, "ISO_DISP"},
                                                {15311, "ISO_NAME"},
                                                {15312, "ISO_ORBIT"},
                                                {15313, "ISO_SELECT"},
                                                {15400, "STAR_DISP"},
                                                {15401, "STAR_NAME"},
                                                {15402, "STAR_SELECT"},
                                                {15403, "STAR_BAYER"},
                                                {15404, "STAR_FRAMSTEED"},
                                                {15405, "STAR_HIP"},
                                                {15406, "STAR_ORBIT"},
                                                {15500, "OUR_GALAXY_DISP"},
                                                {15501, "OUR_GALAXY_NAME"},
                                                {15502, "SGR_A_ST_DISP"},
                                                {15503, "KESO_OBJECT_DISP"},
                                                {15504, "GLOB_CLSTR_DISP"},
                                                {15505, "GALACTIC_CENTER_BG_DISP"},
                                                {15510, "NEARBY_GALAXY_DISP"},
                                                {15511, "NEARBY_GALAXY_NAME"},
                                                {15512, "NEARBY_GALAXY_SELECT"},
                                                {15520, "DISTANT_GALAXY_DISP"},
                                                {15521, "QSO_DISP"},
                                                {15522, "CMB_DISP"},
                                                {15523, "VIRGO_CLUSTER_MARK"},
                                                {15600, "SPACECRAFT_DISP"},
                                                {15601, "SPACECRAFT_NAME"},
                                                {15602, "SPACECRAFT_TRAJECTORY"},
                                                {15700, "CONSTELLATION_NAME"},
                                                {15701, "CONSTELLATION_LINE"},
                                                {15702, "CONSTELLATION_ILLUST"},
                                                {15703, "CONSTELLATION_BOUNDARY"},
                                                {15704, "CONSTELLATION_SELECT_PLNT"},
                                                {15705, "CONSTELLATION_SELECT_SPACE"},
                                                {15710, "ASTERISM_DISP"},
                                                {15711, "ASTERISM_NAME"},
                                                {15712, "ASTERISM_SELECT_PLNT"},
                                                {15713, "ASTERISM_SELECT_SPACE"},
                                                {15806, "MILKYWAY_GRAYSCALE"},
                                                {15900, "GRID_CELESTIAL_DISP"},
                                                {15901, "GRID_ECLIPTIC_DISP"},
                                                {15902, "GRID_GALACTIC_DISP"},
                                                {15903, "GRID_HORIZONTAL_DISP"},
                                                {16000, "SCALE_CIRCLE_DISP"},
                                                {16001, "SCALE_SQUARE_DISP"},
                                                {16200, "CALC_ABERRATION"},
                                                {16300, "HEAD_LIGHT"},
                                                {16301, "SURFACE_POINTER_DISP"},
                                                {16302, "VIEW_INFO_DISP"},
                                                {16303, "QUVO_LOGO_DISP"},
                                                {16304, "ON_SCREEN_CREDITS_DISP"},
                                                {16400, "INFO_WINDOW_DISP"},
                                                {17000, "DATE_DISP"},
                                                {17001, "DATE_DISP_SEC"},
                                                {17024, "REALTIME_MODE"},
                                                {19201, "KEY_HELP_DISP"}};
    std::map<int, int> table;
    // Names become switch ids through switch_id_of when the table is first built, that is, on the
    // first call of menu_bar_switches.
    for (const auto& [id, name] : rows) table.emplace(id, switch_id_of(name));
    return table;
}

std::map<int, mode_option> make_bar_options() {
    // Each run gives consecutive bar ids to an option's values from 0. MODE_DISPMODE and
    // INFO_WINDOW_MODE have bar ids here but no menu option keys.
    std::map<int, mode_option> rows;
    add_id_run(rows, MODE_DISPMODE, 19000, 7);
    add_id_run(rows, TIME_STEP, 17010, 13);
    add_id_run(rows, ATMOSPHERE, 15006, 3);
    add_id_run(rows, ZOOM, 15020, 6);
    add_id_run(rows, TOPO_ZOOM, 15030, 5);
    add_id_run(rows, LANDING, 11102, 2);
    add_id_run(rows, STAR_MARK, 15407, 3);
    // The Milky Way values are split over two id ranges: 15800 to 15802 give 0 to 2, and 15820 and
    // 15821 give 3 and 4. Together they match the order of the five MENU_MILKYWAY keys.
    rows.emplace(15800, mode_option{MILKYWAY, 0});
    rows.emplace(15801, mode_option{MILKYWAY, 1});
    rows.emplace(15802, mode_option{MILKYWAY, 2});
    rows.emplace(15820, mode_option{MILKYWAY, 3});
    rows.emplace(15821, mode_option{MILKYWAY, 4});
    add_id_run(rows, VIEW_UP_DIRECTION, 13810, 5);
    add_id_run(rows, INFO_WINDOW_MODE, 16401, 5);
    // Full screen has a bar id only for value 1, which is MENU_FULLSCREEN_SINGLE in the option
    // keys' order.
    rows.emplace(16306, mode_option{FULL_SCREEN, 1});
    add_id_run(rows, FONT_SIZE, 16100, 5);
    return rows;
}

std::map<int, std::string> make_bar_targets() {
    // Bar ids for targets, each paired with the key of the object or location it names.
    return {{12000, "SUN"},
            {12001, "PLNT_MERCURY"},
            {12002, "PLNT_VENUS"},
            {12003, "PLNT_EARTH"},
            {12004, "PLNT_MARS"},
            {12005, "PLNT_JUPITER"},
            {12006, "PLNT_SATURN"},
            {12007, "PLNT_URANUS"},
            {12008, "PLNT_NEPTUNE"},
            {12100, "SAT_E_MOON"},
            {12101, "SAT_M_PHOBOS"},
            {12102, "SAT_M_DEIMOS"},
            {12103, "SAT_J_IO"},
            {12104, "SAT_J_EUROPA"},
            {12105, "SAT_J_GANUMEDE"},  // the key the satellites register Ganymede under
            {12106, "SAT_J_CALLISTO"},
            {12107, "SAT_S_MIMAS"},
            {12108, "SAT_S_ENCELADUS"},
            {12109, "SAT_S_TITAN"},
            {12110, "SAT_S_IAPETUS"},
            {12111, "SAT_N_TRITON"},
            {12112, "SAT_P_CHARON"},
            {12200, "MP_1"},
            {12201, "MP_25143"},
            {12202, "MP_162173"},
            {12203, "MP_10199"},
            {12204, "MP_101955"},
            {12300, "PLNT_PLUTO"},
            {12301, "MP_136199"},
            {12302, "MP_136108"},
            {12303, "MP_136472"},
            {12304, "MP_90377"},
            {12310, "MP_1I_2017_U1"},
            {12311, "MP_2I_2019_Q4"},
            {12400, "HIP_71683"},
            {12401, "HIP_32349"},
            {12402, "HIP_17702"},
            {12403, "HIP_36850"},
            {12500, "SGR_A_STAR"},
            {12501, "GC_NGC_6205"},
            {12502, "OUR_GALAXY"},
            {12600, "NBG_NGC_224"},
            {12601, "NBG_NGC_4486"},
            {12800, "FIXED_VIEW_POINT"}};
}

// Every target but the fixed view point, 1000 ids further on.
std::map<int, std::string> make_bar_view_targets() {
    std::map<int, std::string> rows;
    // Each view target's id is its target id plus 1000; for example, 12003 gives 13003. Skipping
    // FIXED_VIEW_POINT leaves 13800 unused here, and the bar command keys give that id to
    // MENU_CMD_RESET_VIEW_TARGET.
    for (const auto& [id, key] : menu_bar_targets())
        if (key != "FIXED_VIEW_POINT") rows.emplace(id + 1000, key);
    return rows;
}

}  // namespace

const std::map<std::string, int, std::less<>>& menu_item_kinds() {
    // The keywords are the exact, case-sensitive words a menu line's key must use. The transparent
    // comparator lets menu_item_kind_of look up a string_view without building a string.
    static const std::map<std::string, int, std::less<>> table = {
        {"ITEM_COMMAND", ITEM_COMMAND},
        {"ITEM_SWITCH", ITEM_SWITCH},
        {"ITEM_OPTION", ITEM_OPTION},
        {"TOGGLE_SELECTION", TOGGLE_SELECTION},
        {"TOGGLE_KEY", TOGGLE_KEY},
        {"START_SEQUENCE", START_SEQUENCE},
        {"CHANGE_TARGET", CHANGE_TARGET},
        {"CHANGE_VIEW_TARGET", CHANGE_VIEW_TARGET},
        {"CHANGE_LANDING_SITE", CHANGE_LANDING_SITE},
        {"OPEN_MEDIA_FILE", OPEN_MEDIA_FILE},
        {"CHILD_MENU", CHILD_MENU},
    };
    return table;
}

const std::map<std::string, key_value, std::less<>>& menu_builtin_commands() {
    // A function-local static is initialised once, even when first reached from several threads,
    // and is then only read; every accessor below follows the same pattern.
    static const std::map<std::string, key_value, std::less<>> table = make_builtin_commands();
    return table;
}

const string_table& menu_switch_keys() {
    static const string_table table = make_switch_keys();
    return table;
}

const std::map<std::string, mode_option, std::less<>>& menu_option_keys() {
    static const std::map<std::string, mode_option, std::less<>> table = make_option_keys();
    return table;
}

const std::map<int, std::string>& menu_bar_command_keys() {
    static const std::map<int, std::string> table = make_bar_command_keys();
    return table;
}

const std::map<int, int>& menu_bar_switches() {
    static const std::map<int, int> table = make_bar_switches();
    return table;
}

const std::map<int, mode_option>& menu_bar_options() {
    static const std::map<int, mode_option> table = make_bar_options();
    return table;
}

const std::map<int, std::string>& menu_bar_targets() {
    static const std::map<int, std::string> table = make_bar_targets();
    return table;
}

const std::map<int, std::string>& menu_bar_view_targets() {
    static const std::map<int, std::string> table = make_bar_view_targets();
    return table;
}

int menu_item_kind_of(std::string_view keyword) {
    const auto& table = menu_item_kinds();
    const auto row = table.find(keyword);
    // A keyword that matches no row gives NO_ITEM_KIND, which make_menu_item reports with the list
    // of known keywords.
    return row == table.end() ? NO_ITEM_KIND : row->second;
}

const std::string* find_menu_switch_key(std::string_view key) {
    const auto row = menu_switch_keys().find(key);
    // The returned pointer points into the static table and stays valid for the program's life; a
    // missing key gives nullptr.
    return row == menu_switch_keys().end() ? nullptr : &row->second;
}

const mode_option* find_menu_option_key(std::string_view key) {
    const auto row = menu_option_keys().find(key);
    return row == menu_option_keys().end() ? nullptr : &row->second;
}

void build_builtin_command_sets() {
    // The lock is held for the whole loop, across every binding lookup, parse and write to
    // menu_command_sets.
    const std::lock_guard lock(command_tables_lock());
    for (const auto& [key, command] : menu_builtin_commands()) {
        kvl_command_set set;
        // A command name with no binding leaves the set empty, and so nothing is stored for that
        // key.
        if (const command_bind* row = find_command_bind(command.key)) {
            try {
                parse_command_line(set, *row, command.value, false);
            } catch (const std::invalid_argument&) {
                // A row whose parameter does not convert leaves no set.
            }
        }
        // Only a non-empty parse replaces the key's commands; a failed row leaves any entry
        // already in menu_command_sets as it was. A repeat call replaces the commands of each key
        // that parses.
        if (!set.commands.empty()) menu_command_sets[key].commands = std::move(set.commands);
    }
}
