/*
 * Round-trips each kind of snapshot record through its writer and the display machine's decoder.
 * It checks what survives, what is dropped, and how the decoded record merges with tables already
 * there. Each test fills a table, keeps the writer's bytes with written, changes or empties the
 * table, then feeds the bytes back through decode and inspects the result. The fixture runs every
 * test under the display machine role and empties the shared tables before and after, while saving
 * and restoring server_count. Tables behind scene_lock are read and changed only while it is held.
 * The last tests feed stray or cut-short bytes to show that such an archive changes nothing.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "core/seam.h"
#include "display/menu_keyword_tables.h"
#include "display/onscreen_menus.h"
#include "formats/color_table.h"
#include "formats/display_index.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "guides/asterisms.h"
#include "guides/places.h"
#include "net/guide_snapshots.h"
#include "net/location_snapshots.h"
#include "net/menu_snapshots.h"
#include "net/snapshot_io.h"
#include "net/state_archive.h"
#include "net/table_snapshots.h"
#include "scene/locations.h"
#include "script/no_param_commands.h"
#include "script/redraw.h"
#include "script/selection.h"
#include "support/machine_role.h"

namespace {

using bytes = std::vector<uint8_t>;

// Runs a writer into a fresh archive and copies its bytes; a writer that returns false gives an
// empty vector, which the tests read as "writes nothing".
bytes written(snapshot_writer write) {
    kvl_archive record;
    if (!write(record)) return {};
    return archive_copy_bytes(record);
}

// Builds a menu item with the fields the menu record carries; group and member keys default to
// empty.
menu_item2 item(int kind, int id, int param, const std::string& text, const std::string& group = "",
                const std::string& member = "") {
    menu_item2 i;
    i.kind = kind, i.id = id, i.param = param, i.text_key = text, i.group_key = group, i.member_key = member;
    return i;
}

menu2 menu(const std::string& key, std::vector<menu_item2> items) {
    menu2 m;
    m.key = key;
    m.items = std::move(items);
    return m;
}

// Decodes bytes as a received archive; under the fixture's role this is the display machine's
// path.
void decode(const bytes& b) {
    kvl_archive archive = archive_from_bytes(b.data(), b.size());
    decode_state_archive(archive);
}

// Every table these records touch is emptied before and after each test; the display machine
// decodes.
class Snapshots : public testing::Test {
  protected:
    void SetUp() override {
        // The media test changes server_count, so it is saved here and restored in TearDown.
        saved_server_count_ = server_count;
        empty_tables();
    }
    void TearDown() override {
        empty_tables();
        server_count = saved_server_count_;
    }
    // Static so that SetUp and TearDown share it; the first three tables are reset through their
    // own calls before scene_lock is taken for the rest.
    static void empty_tables() {
        clear_ui_strings();
        clear_selection();
        replace_program_list({});
        const std::lock_guard lock(scene_lock());
        menu_list.clear();
        menu_stack.clear();
        media_list.clear();
        replace_place_table({});
        asterism_map.clear();
        asterism_collection_map.clear();
        location_list.clear();
        // Display index 0 is the start state; the media test moves it.
        set_own_display_index(0);
    }

    // Built with the fixture, before SetUp, so every decode in this file runs as a display
    // machine.
    scoped_machine_role role_{machine_role::display_machine};
    int saved_server_count_ = 0;
};

TEST_F(Snapshots, UiStringsKeepTheirTextAfterTheFirstColonAsItStands) {
    // A value with a colon and blanks of its own, and an empty value, check that each text comes
    // back unchanged.
    set_ui_text("A", "x: y ");
    set_ui_text("B", "");
    const std::vector<std::string> before = ui_string_items();
    const bytes record = written(write_ui_strings_record);
    clear_ui_strings();
    // A key the record lacks: since the list must then equal the one written, decoding must remove
    // it.
    set_ui_text("OLD", "gone");
    decode(record);
    EXPECT_EQ(ui_string_items(), before);
}

TEST_F(Snapshots, SelectionRoundTripsAndAnEmptyOneWritesNothing) {
    // With nothing selected the writer writes no record at all.
    EXPECT_TRUE(written(write_selection_record).empty());
    replace_selection({"PLNT_MARS", "STAR_7"});
    const bytes record = written(write_selection_record);
    // A different selection, so the exact match after decode shows the record replaces rather than
    // adds.
    replace_selection({"OTHER"});
    decode(record);
    EXPECT_EQ(selected_keys(), (std::vector<std::string>{"PLNT_MARS", "STAR_7"}));
}

// User groups (tag 3) and system groups (tag 4) merge by group: a group the record names is
// replaced, the others stay.
TEST_F(Snapshots, KeyGroupsMergeByGroup) {
    // Both group kinds go through the same steps, differing only in writer and leading tag.
    const struct {
        key_group_kind kind;
        snapshot_writer write;
    } cases[] = {{key_group_kind::user, write_user_key_groups_record},
                 {key_group_kind::system, write_system_key_groups_record}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> body = {2,   0,   11,  0,   'N', 'E', 'T', '_', 'T', 'E', 'S', 'T', '_',
                                           'G', '1', 2,   0,   1,   0,   'A', 1,   0,   'B', 11,  0,   'N',
                                           'E', 'T', '_', 'T', 'E', 'S', 'T', '_', 'G', '2', 0,   0};
        const uint8_t* cursor = body.data();
        // This hand-built archive goes straight into the tables, giving the writer something to
        // write.
        ASSERT_TRUE(read_key_groups_archive(c.kind, cursor, body.data() + body.size()));
        const bytes record = written(c.write);
        ASSERT_FALSE(record.empty());
        // The record's first byte is its tag and must match the kind written.
        EXPECT_EQ(record[0],
                  c.kind == key_group_kind::user ? SNAPSHOT_USER_KEY_GROUPS : SNAPSHOT_SYSTEM_KEY_GROUPS);
        // Read after the writer ran, this archive changes the tables so the decode has something
        // to undo. G1 must come back as written, and G3, which the written record does not name,
        // must stay.
        const std::vector<uint8_t> replaced = {
            2,   0,  11, 0,   'N', 'E', 'T', '_', 'T', 'E', 'S', 'T', '_', 'G', '1', 1, 0, 1, 0,
            'Z', 11, 0,  'N', 'E', 'T', '_', 'T', 'E', 'S', 'T', '_', 'G', '3', 1,   0, 1, 0, 'C'};
        cursor = replaced.data();
        ASSERT_TRUE(read_key_groups_archive(c.kind, cursor, replaced.data() + replaced.size()));
        decode(record);
        const std::lock_guard lock(scene_lock());
        EXPECT_EQ(get_key_group("NET_TEST_G1"), (key_group{"A", "B"}));
        EXPECT_TRUE(get_key_group("NET_TEST_G2").empty());
        EXPECT_EQ(get_key_group("NET_TEST_G3"), (key_group{"C"}));
    }
    // empty_tables does not touch key groups, so the test removes its own groups and rebuilds the
    // system kind empty.
    for (const char* group : {"NET_TEST_G1", "NET_TEST_G2", "NET_TEST_G3"}) clear_key_group(group);
    rebuild_system_key_groups({});
}

TEST_F(Snapshots, ProgramsArriveWithoutTheirFileLists) {
    kvl_program p;
    // Every field is set so the check tells which ones travel: titles, root menu and landing site
    // do, the two file lists do not.
    p.title = "T", p.sub_title = "S", p.menu_title = "M", p.menu_files = {"m.dat"};
    p.root_menu = "ROOT", p.command_def_files = {"c.dat"}, p.initial_landing_site = "Here";
    kvl_program second;
    second.title = "Second";
    replace_program_list({p, second});
    const bytes record = written(write_programs_record);
    // Emptied before decoding, so both programs counted afterwards come from the record.
    replace_program_list({});
    decode(record);
    ASSERT_EQ(program_count(), 2);
    const kvl_program got = get_program(0);
    EXPECT_EQ(std::tie(got.title, got.sub_title, got.menu_title, got.root_menu, got.initial_landing_site),
              std::tie(p.title, p.sub_title, p.menu_title, p.root_menu, p.initial_landing_site));
    EXPECT_TRUE(got.menu_files.empty());
    EXPECT_TRUE(got.command_def_files.empty());
    EXPECT_EQ(get_program(1).title, "Second");
}

TEST_F(Snapshots, LanguagesAndTheCurrentOneCheckedAgainstBothLists) {
    // The language list is copied under the lock and put back at the end, since empty_tables
    // leaves it alone.
    const std::vector<language> saved = [] {
        const std::lock_guard lock(scene_lock());
        return language_list();
    }();
    const int saved_mode = get_mode(LANGUAGE);
    language en;
    en.name = "English", en.name_key = "LANG_EN", en.iso639 = "en", en.lang_id = "en";
    en.string_tables = {"en.txt"}, en.fonts = {"a.ttf", "b.ttf"}, en.caution_text = "c";
    en.title_image = "t.png", en.end_credits = "e";
    // Two languages, so the current value 1 is within the record's own list.
    replace_language_list({en, language{}});
    mode_array[LANGUAGE] = 1;
    const bytes record = written(write_languages_record);
    // Three blank languages and current 0 before decoding: afterwards the list must hold the
    // record's two and the mode must be 1.
    replace_language_list({language{}, language{}, language{}});
    mode_array[LANGUAGE] = 0;
    decode(record);
    EXPECT_EQ(get_mode(LANGUAGE), 1);
    {
        const std::lock_guard lock(scene_lock());
        ASSERT_EQ(language_list().size(), 2u);
        const language& got = language_list()[0];
        EXPECT_EQ(std::tie(got.name, got.name_key, got.iso639, got.lang_id, got.fonts, got.caution_text,
                           got.title_image, got.end_credits),
                  std::tie(en.name, en.name_key, en.iso639, en.lang_id, en.fonts, en.caution_text,
                           en.title_image, en.end_credits));
        // String tables are not carried.
        EXPECT_TRUE(got.string_tables.empty());
    }
    // A value the received list does not hold is not taken.
    replace_language_list({en});
    mode_array[LANGUAGE] = 0;
    bytes one_language = written(write_languages_record);
    // The record's two last bytes are rewritten; decoding must then leave LANGUAGE at 0, so the
    // value they now give is refused for the single language sent.
    one_language.back() = 0, one_language[one_language.size() - 2] = 1;
    replace_language_list({language{}, language{}, language{}});
    decode(one_language);
    EXPECT_EQ(get_mode(LANGUAGE), 0);
    // Restores the language list and mode for the tests that follow.
    replace_language_list(saved);
    mode_array[LANGUAGE] = saved_mode;
}

TEST_F(Snapshots, MenusLoseChildItemsToMenusThatDidNotComeAndTheStackIsChecked) {
    {
        const std::lock_guard lock(scene_lock());
        // ROOT has a child pointing to SUB, which is sent, a child pointing to MISSING, which is
        // not, and a switch item with id 70000.
        menu_list = {menu("ROOT", {item(CHILD_MENU, 0, 0, "SUB"), item(CHILD_MENU, 0, 0, "MISSING"),
                                   item(ITEM_SWITCH, 70000, 3, "S", "G", "M")}),
                     menu("SUB", {item(ITEM_COMMAND, 0, 0, "X")})};
        // Each entry is a {menu, item} pair into menu_list; {1, 0} is SUB's only item.
        menu_stack = {{0, 1}, {1, 0}};
    }
    const bytes menus = written(write_menus_record);
    const bytes stack = written(write_menu_stack_record);
    {
        const std::lock_guard lock(scene_lock());
        menu_list.clear();
        menu_stack.clear();
    }
    decode(menus);
    decode(stack);
    const std::lock_guard lock(scene_lock());
    ASSERT_EQ(menu_list.size(), 2u);
    ASSERT_EQ(menu_list[0].items.size(), 2u);
    EXPECT_EQ(menu_list[0].items[0].id, 1);  // the child's position
    const menu_item2& s = menu_list[0].items[1];
    EXPECT_EQ(std::tie(s.kind, s.id, s.param, s.text_key, s.group_key, s.member_key),
              std::make_tuple(int(ITEM_SWITCH), -1, 3, std::string("S"), std::string("G"), std::string("M")));
    ASSERT_EQ(menu_stack.size(), 2u);
    EXPECT_EQ(std::tie(menu_stack[1].menu, menu_stack[1].item), std::make_tuple(1, 0));

    // An entry naming no menu ends the stack there.
    menu_list.pop_back();
    decode(stack);
    EXPECT_EQ(menu_stack.size(), 1u);
}

TEST_F(Snapshots, EachDisplayMachineTakesItsOwnMediaPath) {
    {
        const std::lock_guard lock(scene_lock());
        // A movie with two paths and an image with none.
        media_list.resize(2);
        media_list[0].type = MEDIA_MOVIE, media_list[0].title = "Film", media_list[0].file_paths = {"a", "b"};
        media_list[1].type = MEDIA_IMAGE, media_list[1].title = "None";
    }
    server_count = 0;
    // With no servers the writer writes nothing.
    EXPECT_TRUE(written(write_media_list_record).empty());
    server_count = 3;
    const bytes record = written(write_media_list_record);
    const bytes expected{SNAPSHOT_MEDIA_LIST,
                         2,
                         0,
                         3,
                         0,
                         MEDIA_MOVIE,
                         4,
                         0,
                         'F',
                         'i',
                         'l',
                         'm',
                         1,
                         0,
                         'a',
                         1,
                         0,
                         'b',
                         1,
                         0,
                         'a',
                         MEDIA_IMAGE,
                         4,
                         0,
                         'N',
                         'o',
                         'n',
                         'e',
                         0,
                         0,
                         0,
                         0,
                         0,
                         0};
    EXPECT_EQ(record, expected);
    // Each display index takes its own path from the three servers' worth written: index 1 gets b,
    // 2 gets a, and 4, past them, gets an empty path.
    for (const auto& [index, path] : {std::pair{1, "b"}, {2, "a"}, {4, ""}}) {
        set_own_display_index(index);
        decode(record);
        const std::lock_guard lock(scene_lock());
        ASSERT_EQ(media_list.size(), 2u);
        EXPECT_EQ(media_list[0].file_path, path) << index;
        // Only the chosen path is kept, not the list of paths.
        EXPECT_TRUE(media_list[0].file_paths.empty());
        EXPECT_EQ(media_list[0].type, MEDIA_MOVIE);
        EXPECT_EQ(media_list[1].title, "None");
    }
}

TEST_F(Snapshots, ColoursApplyOnlyWhileSyncColorsIsOn) {
    // The colour table is copied and put back at the end, since empty_tables does not touch it.
    const color_table saved = named_colors;
    {
        const std::lock_guard lock(scene_lock());
        clear_color_table();
        set_named_color({"Zeta", {1, 0, 0, 1}});
        set_named_color({"Alpha", {0, 1, 0, 0.5f}});
    }
    const bytes record = written(write_colors_record);
    const color_table sent = named_colors;
    {
        const std::lock_guard lock(scene_lock());
        clear_color_table();
        set_named_color({"Kept", {0, 0, 1, 1}});
    }
    // Colours off: the record must be read past but not applied.
    global_settings.network.sync_colors = false;
    replace_selection({});
    bytes with_selection = record;
    // A one-key selection of X, placed after the colour record, shows whether the decoder found
    // where the next record starts.
    const bytes selection{SNAPSHOT_SELECTION, 1, 0, 1, 0, 'X'};
    with_selection.insert(with_selection.end(), selection.begin(), selection.end());
    decode(with_selection);
    EXPECT_EQ(named_colors.index.count("Kept"), 1u);
    EXPECT_TRUE(is_selected("X"));  // the colour record was consumed whole
    global_settings.network.sync_colors = true;
    decode(record);
    // Applied, the received table replaces the kept one. Kept is gone, and Alpha is at 0 and Zeta
    // at 1 whatever order the sender gave them, so colour 0 is compared by looking up Alpha in the
    // sent table.
    EXPECT_EQ(named_colors.index, (std::map<std::string, int>{{"Alpha", 0}, {"Zeta", 1}}));
    EXPECT_EQ(color_at(0), sent.colors[size_t(sent.index.at("Alpha"))]);
    named_colors = saved;
}

TEST_F(Snapshots, PlacesAreReplacedWhole) {
    PlaceItem crater{.lon = 10,
                     .lat = -20,
                     .r1 = 0.5f,
                     .r2 = 0.25f,
                     .type = 1000,
                     .align = 'L',
                     .size = 2,
                     .color = {0.1f, 0.2f, 0.3f, 0.4f},
                     .display = false};
    // Mars with two places is written, then only Venus is left before decoding: the result must be
    // Mars alone.
    replace_place_table({{"PLNT_MARS", Places{{{"Crater", crater}, {"Mons", PlaceItem{}}}}}});
    const bytes record = written(write_places_record);
    replace_place_table({{"PLNT_VENUS", Places{{{"Old", PlaceItem{}}}}}});
    decode(record);
    const std::map<std::string, Places> got = place_table_copy();
    ASSERT_EQ(got.size(), 1u);
    const PlaceItem& c = got.at("PLNT_MARS").items.at("Crater");
    EXPECT_EQ(std::tie(c.lon, c.lat, c.r1, c.r2, c.type, c.align, c.size, c.color, c.display),
              std::tie(crater.lon, crater.lat, crater.r1, crater.r2, crater.type, crater.align, crater.size,
                       crater.color, crater.display));
    EXPECT_EQ(got.at("PLNT_MARS").items.size(), 2u);
}

TEST_F(Snapshots, AsterismsAndCollectionsMergeByKey) {
    // Even an empty asterism map writes a three-byte record, unlike the empty selection, which
    // writes nothing.
    EXPECT_EQ(written(write_asterisms_record), (bytes{0x0C, 0, 0}));
    asterism a;
    // One line of two points, one keyed to an object and one fixed, so both kinds of point are
    // checked.
    a.lines = {{kvl_space_point{SPACE_POINT_OBJECT, "STAR_1", {}},
                kvl_space_point{SPACE_POINT_FIXED, "", {1, 2, 3}}}};
    a.color_key = "Red";
    a.label_key = "LABEL";
    a.label_position = {0.5f, 0.25f, 1};
    a.label_at_distance = true;
    a.label_fade_in_from = 3;
    a.label_fade_in_to = 4;
    a.line_width = 2.5f;
    {
        const std::lock_guard lock(scene_lock());
        asterism_map["GROUP"]["B"] = a;
        asterism_collection_map["COLL"] = {"GROUP", "KG", "Blue", false};
    }
    const bytes asterisms = written(write_asterisms_record);
    const bytes collections = written(write_asterism_collections_record);
    {
        const std::lock_guard lock(scene_lock());
        asterism_map.clear();
        // KEEP in GROUP and the collection OTHER must both remain beside the received entries:
        // merging is by key within a group and across collections.
        asterism_map["GROUP"]["KEEP"] = asterism{};
        asterism_collection_map.clear();
        asterism_collection_map["OTHER"] = {};
    }
    decode(asterisms);
    decode(collections);
    const std::lock_guard lock(scene_lock());
    ASSERT_EQ(asterism_map.at("GROUP").size(), 2u);
    const asterism& got = asterism_map.at("GROUP").at("B");
    EXPECT_EQ(std::tie(got.color_key, got.label_key, got.label_position, got.label_at_distance,
                       got.label_fade_in_from, got.label_fade_in_to, got.line_width),
              std::tie(a.color_key, a.label_key, a.label_position, a.label_at_distance, a.label_fade_in_from,
                       a.label_fade_in_to, a.line_width));
    ASSERT_EQ(got.lines.size(), 1u);
    ASSERT_EQ(got.lines[0].size(), 2u);
    EXPECT_EQ(got.lines[0][0].key, "STAR_1");
    EXPECT_EQ(got.lines[0][1].type, SPACE_POINT_FIXED);
    EXPECT_EQ(got.lines[0][1].position, (vector3<double>{1, 2, 3}));
    EXPECT_EQ(asterism_collection_map.size(), 2u);
    const asterism_collection& c = asterism_collection_map.at("COLL");
    EXPECT_EQ(std::tie(c.astr_group_key, c.key_group, c.color_key, c.fade_space_mode),
              std::make_tuple(std::string("GROUP"), std::string("KG"), std::string("Blue"), false));
}

TEST_F(Snapshots, LocationsCarryBothNumbersOfEachSkyline) {
    // Every field has its own value, day and night skyline numbers included, so the tie comparison
    // catches any field that is dropped or swapped.
    location here{.longitude = 139.7f,
                  .latitude = 35.6f,
                  .ellipsoidal_height = 40,
                  .time_delta = 9,
                  .has_time_delta = true,
                  .label_key = "LOCATION_LABEL_Here",
                  .day_skyline = "day.png",
                  .night_skyline = "night.png",
                  .day_skyline_height = 12,
                  .night_skyline_height = 5,
                  .day_skyline_azimuth = 34,
                  .night_skyline_azimuth = 56,
                  .skyline_area_radius = 0.01f};
    {
        const std::lock_guard lock(scene_lock());
        location_list.append(here, "Here");
        location_list.append(location{}, "There");
    }
    const bytes record = written(write_locations_record);
    {
        const std::lock_guard lock(scene_lock());
        location_list.clear();
        // The list is replaced, not merged, so this entry must be gone afterwards.
        location_list.append(location{}, "Gone");
    }
    decode(record);
    const std::lock_guard lock(scene_lock());
    ASSERT_EQ(location_list.size(), 2);
    EXPECT_EQ(location_list.find("Gone"), -1);
    const location& l = location_list[location_list.find("Here")];
    EXPECT_EQ(std::tie(l.longitude, l.latitude, l.ellipsoidal_height, l.time_delta, l.has_time_delta,
                       l.label_key, l.day_skyline, l.night_skyline, l.day_skyline_height,
                       l.night_skyline_height, l.day_skyline_azimuth, l.night_skyline_azimuth,
                       l.skyline_area_radius),
              std::tie(here.longitude, here.latitude, here.ellipsoidal_height, here.time_delta,
                       here.has_time_delta, here.label_key, here.day_skyline, here.night_skyline,
                       here.day_skyline_height, here.night_skyline_height, here.day_skyline_azimuth,
                       here.night_skyline_azimuth, here.skyline_area_radius));
}

// A byte that is no tag says the archive is not what a controller sends: it is named, and the
// command record behind it does not run, nor the one before it.
TEST_F(Snapshots, AByteThatIsNoTagKeepsTheWholeArchiveOut) {
    // Registers the no-parameter commands so that the four-byte command record in these archives
    // can run and set frame_requested.
    register_no_param_commands();
    // Byte 15 comes before the command record in the first archive and after it in the second.
    for (const bytes& archive : {bytes{0x0F, 0x00, 0x00, 0x5B, 0x00}, bytes{0x00, 0x00, 0x5B, 0x00, 0x0F}}) {
        frame_requested = false;
        // The decoder reports the rejection on stderr, so the test captures it to check the
        // wording.
        testing::internal::CaptureStderr();
        decode(archive);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(frame_requested);
        EXPECT_NE(log.find("A received archive is not applied: byte "), std::string::npos) << log;
        EXPECT_NE(log.find(" (15) begins no known kind of record"), std::string::npos) << log;
    }
    frame_requested = false;
    // Alone, the same command record does run, so the failures above come from the stray byte.
    decode({0x00, 0x00, 0x5B, 0x00});
    EXPECT_TRUE(frame_requested);
    // Resets the shared flag for later tests.
    frame_requested = false;
}

// Every record cut short anywhere changes nothing and never reads past its end.
TEST_F(Snapshots, ARecordCutShortChangesNothing) {
    // Filled so that the selection and text writers each produce a record.
    replace_selection({"PLNT_MARS"});
    set_ui_text("A", "x");
    const bytes records[] = {written(write_selection_record), written(write_ui_strings_record),
                             bytes{SNAPSHOT_LOCATIONS, 0xFF, 0xFF, 1, 0}, bytes{SNAPSHOT_MENUS, 3, 0, 0}};
    for (const bytes& record : records)
        for (size_t cut = 1; cut < record.size(); ++cut) {
            replace_selection({"KEPT"});
            decode(bytes(record.begin(), record.begin() + std::ptrdiff_t(cut)));
            EXPECT_TRUE(is_selected("KEPT")) << int(record[0]) << " cut at " << cut;
        }
}

}  // namespace
