/*
 * Tests the subtitle window table that cmd_set_subtitle fills from "Name:value" items and
 * cmd_delete_subtitle_windows empties, together with the scene objects that ObjectLabel windows
 * add. The fixture starts each test from a scene of three registered objects and an empty window
 * table. The settings test checks that the item lists from subtitle_window_settings, replayed
 * through cmd_set_subtitle after a reset, rebuild every window. expect_consistent ties the
 * subtitle object entries, the scene's subtitle objects and their windows together, and a seeded
 * random run of sets, deletions and refreshes checks it after every step.
 */
#include "guides/guides_command_handlers.h"
#include "guides/subtitles.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/send_queue.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/list_commands.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "support/machine_role.h"

namespace {

class Subtitles : public testing::Test {
  protected:
    // These keys are the objects a label may attach to; "NOWHERE" in the random test stays
    // unregistered, so a label can also name no object.
    void SetUp() override {
        clear_scene_objects();
        for (const char* key : {"PLNT_MARS", "SAT_E_MOON", "HIP_1"})
            register_object(kvl_object(OBJECT_PLANET, 0, 0, 1), key);
        reset_subtitles();
    }
    void TearDown() override {
        reset_subtitles();
        clear_scene_objects();
    }
    static const subtitle_window& window(const char* key) { return subtitle_windows().at(key); }
};

TEST_F(Subtitles, TheCommandTable) {
    // With no WindowKey item the other items go to the window "Default".
    cmd_set_subtitle({"Text:Hello"});
    EXPECT_EQ(window("Default").text, "Hello");
    // Only the last WindowKey counts, so A is never made, and the text keeps everything after its
    // first colon: "a:b".
    cmd_set_subtitle({"WindowKey:A", "WindowKey:B", "Text:a:b"});
    EXPECT_EQ(subtitle_windows().count("A"), 0u);
    EXPECT_EQ(window("B").text, "a:b");
    cmd_set_subtitle({"WindowKey:B", "Text:"});
    EXPECT_EQ(window("B").text, "");
    // The type name matches regardless of case: "objectlabel" gives SUBTITLE_OBJECT_LABEL.
    cmd_set_subtitle({"WindowKey:B", "Type:objectlabel", "Size:2"});
    EXPECT_EQ(window("B").type, SUBTITLE_OBJECT_LABEL);
    // Items that do not parse are skipped and keep the old value: "Label" is no type and "bad" no
    // size, so type and size stay, while X, Display and Color apply. The colour's last byte 0x80
    // is the alpha, 128/255.
    cmd_set_subtitle({"WindowKey:B", "Type:Label", "Size:bad", "X:3", "Display:False", "Color:#FF000080"});
    EXPECT_EQ(window("B").type, SUBTITLE_OBJECT_LABEL);
    EXPECT_EQ(window("B").size, 2);
    EXPECT_EQ(window("B").x, 3);
    EXPECT_FALSE(window("B").display);
    EXPECT_NEAR(window("B").color.a, 128 / 255.0, 1e-6);
    // A new window has the values of a new window, not those of "Default"; keys keep their case.
    cmd_set_subtitle({"WindowKey:b"});
    const subtitle_window& b = window("b");
    EXPECT_EQ(b.type, SUBTITLE_WINDOW);
    EXPECT_TRUE(b.display);
    EXPECT_EQ(b.text, "");
    EXPECT_EQ(b.size, 1);
    EXPECT_EQ(b.color, (RGBAf{1, 1, 1, 1}));
    EXPECT_EQ(window("B").x, 3);
    // Default, B and b make three windows; A was never made.
    EXPECT_EQ(subtitle_windows().size(), 3u);
}

// A display machine that joins late is sent these settings: applied to fresh windows they make every
// window, its text with colons and blanks and its odd numbers included, as it is.
TEST_F(Subtitles, TheSettingsOfEveryWindowMakeItAgain) {
    // Leading blanks, colons inside the text, and numbers like 3.6 or 0.8 test that the settings
    // round trip exactly.
    cmd_set_subtitle({"Text:  Press F10: the Moon", "Y:3.6", "Size:0.8", "Color:#FFFFFFC0"});
    cmd_set_subtitle({"WindowKey:label", "Type:ObjectLabel", "ObjectKey:PLNT_MARS", "X:-1e-7",
                      "Display:False", "Color:#01020304", "Text:Mars"});
    // The View item ties the window to a view, which the replay must bring back too.
    cmd_set_subtitle({"WindowKey:front", "Type:Front", "Size:12345.678", "View:1 7 4.1e-10"});
    // A copy taken before the reset lets each window be compared field by field after the replay.
    const subtitle_window_table before = subtitle_windows();
    const std::vector<std::vector<std::string>> settings = subtitle_window_settings();
    reset_subtitles();
    for (const std::vector<std::string>& items : settings) cmd_set_subtitle(items);
    ASSERT_EQ(subtitle_windows().size(), before.size());
    // Floats are compared exactly, so the settings must write numbers that read back to the same
    // value, such as -1e-7 and 12345.678.
    for (const auto& [key, w] : before) {
        const subtitle_window& again = window(key.c_str());
        EXPECT_EQ(again.type, w.type) << key;
        EXPECT_EQ(again.display, w.display) << key;
        EXPECT_EQ(again.x, w.x) << key;
        EXPECT_EQ(again.y, w.y) << key;
        EXPECT_EQ(again.size, w.size) << key;
        EXPECT_EQ(again.color, w.color) << key;
        EXPECT_EQ(again.object_key, w.object_key) << key;
        EXPECT_EQ(again.text, w.text) << key;
        EXPECT_EQ(again.tied_to_view, w.tied_to_view) << key;
        EXPECT_EQ(again.view_main_mode, w.view_main_mode) << key;
        EXPECT_EQ(again.view_target, w.view_target) << key;
        EXPECT_EQ(again.view_scale, w.view_scale) << key;
    }
    EXPECT_TRUE(window("front").tied_to_view);
    // Only the label window attached to PLNT_MARS makes a subtitle object; Default and front make
    // none.
    ASSERT_EQ(subtitle_objects().size(), 1u);
    EXPECT_EQ(subtitle_objects()[0].window_key, "label");
}

// A caption tied to a view goes when the main mode or the target changes, or the space view's scale
// leaves a factor of ten around its own; an untied one stays everywhere.
TEST_F(Subtitles, ATiedCaptionIsInItsViewOnlyWhileTheViewLasts) {
    subtitle_window tied;
    tied.tied_to_view = true;
    tied.view_main_mode = MODE_MAIN_SPACE;
    tied.view_target = 7;
    tied.view_scale = 4e-10;
    // 3.9e-9 and 4.1e-11 lie within a factor of ten of 4e-10 and stay in view; 4.8e-5 and 3e-11
    // fall outside; another target or main mode hides the caption.
    struct view_case {
        int mode, target;
        double scale;
        bool in_view;
    } cases[] = {
        {MODE_MAIN_SPACE, 7, 4e-10, true},        {MODE_MAIN_SPACE, 7, 3.9e-9, true},
        {MODE_MAIN_SPACE, 7, 4.1e-11, true},      {MODE_MAIN_SPACE, 7, 4.8e-5, false},
        {MODE_MAIN_SPACE, 7, 3e-11, false},       {MODE_MAIN_SPACE, 8, 4e-10, false},
        {MODE_MAIN_PLANETARIUM, 7, 4e-10, false},
    };
    for (const view_case& c : cases) {
        EXPECT_EQ(subtitle_in_its_view(tied, c.mode, c.target, c.scale), c.in_view)
            << c.mode << " " << c.target << " " << c.scale;
        // A default window is not tied, so it is in view in every case.
        EXPECT_TRUE(subtitle_in_its_view(subtitle_window{}, c.mode, c.target, c.scale));
    }
}

TEST_F(Subtitles, AnUnknownKeyStopsTheDeletionAfterTheKeysBeforeIt) {
    for (const char* key : {"A", "B", "C"}) cmd_set_subtitle({std::string("WindowKey:") + key});
    testing::internal::CaptureStderr();
    // The error names the unknown key on stderr and no exception escapes; A before it is deleted,
    // B after it stays.
    EXPECT_NO_THROW(cmd_delete_subtitle_windows({"A", "missing", "B"}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing"), std::string::npos);
    EXPECT_EQ(subtitle_windows().count("A"), 0u);
    EXPECT_EQ(subtitle_windows().count("B"), 1u);
}

TEST_F(Subtitles, AFailedDeletionIsStillSentToTheDisplayMachines) {
    const seam_guard<command_handler_tables> handlers{command_handlers};
    register_guides_command_handlers();
    // Running as the controller, executed commands go to the send queue for the display machines.
    const scoped_machine_role role(machine_role::controller);
    cmd_set_subtitle({"WindowKey:A"});
    // Emptying the queue first means the later check sees only the deletion.
    take_send_queue();
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(exec_command(COMMAND_DELETE_SUBTITLE_WINDOWS, std::vector<std::string>{"A", "missing"}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(subtitle_windows().count("A"), 0u);
    EXPECT_FALSE(take_send_queue().empty());
}

// Every kind-21 object names a live entry that shows its own window and its object, one object per
// entry.
void expect_consistent() {
    // Each scene object of kind OBJECT_SUBTITLE points through o.index at one entry of this list.
    const auto& objects = subtitle_objects();
    std::set<int> seen;
    for (int i = 0; i < scene_object_count(); ++i) {
        const kvl_object& o = scene_object(i);
        if (o.kind != OBJECT_SUBTITLE) continue;
        ASSERT_GE(o.index, 0);
        ASSERT_LT(size_t(o.index), objects.size());
        // A failed insert means two scene objects share one entry.
        EXPECT_TRUE(seen.insert(o.index).second);
        const subtitle_object_info& entry = objects[size_t(o.index)];
        EXPECT_EQ(scene_objects[size_t(i)].key, "SUBTITLE_" + entry.window_key);
        const subtitle_window* w = subtitle_window_of(o.index);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->text, "text of " + entry.window_key);
        // The entry's object index must follow the window's object key as it is now; for an
        // unregistered key it matches whatever find_object_index returns for a missing key.
        EXPECT_EQ(find_object_index(w->object_key), entry.object_index);
        EXPECT_EQ(entry.object_key, w->object_key);  // where the scene places the caption
    }
    // With every index in range and distinct, equal counts mean each entry has exactly one scene
    // object.
    EXPECT_EQ(seen.size(), objects.size());
}

TEST_F(Subtitles, ObjectsStayConsistentThroughRandomSetsAndDeletions) {
    // A fixed seed makes every run take the same steps.
    std::mt19937 random(7);
    const char* targets[] = {"PLNT_MARS", "SAT_E_MOON", "HIP_1", "NOWHERE"};
    for (int step = 0; step < 400; ++step) {
        // Only eight keys, so windows are set again and deleted many times.
        const std::string key = "W" + std::to_string(random() % 8);
        // Cases 0 and 1 both set, so sets come twice as often as deletions or refreshes.
        switch (random() % 4) {
        case 0:
        case 1:
            cmd_set_subtitle({"WindowKey:" + key, "Type:ObjectLabel", "Text:text of " + key,
                              std::string("ObjectKey:") + targets[random() % 4]});
            break;
        case 2:
            // Only existing keys are deleted, keeping the unknown-key path out of this run.
            if (subtitle_windows().count(key)) cmd_delete_subtitle_windows({key});
            break;
        default:
            refresh_subtitle_objects();  // as after a label rebuild
        }
        expect_consistent();
        // Stops at the first step that broke consistency and names it.
        if (testing::Test::HasFailure()) FAIL() << "after step " << step;
    }
}

TEST_F(Subtitles, DeletingTheMiddleOfSeveralAttachedWindows) {
    const char* keys[] = {"A", "B", "C", "D"};
    for (const char* key : keys)
        cmd_set_subtitle({std::string("WindowKey:") + key, "Type:ObjectLabel",
                          std::string("Text:text of ") + key, "ObjectKey:SAT_E_MOON"});
    // Four windows on the same object each get their own entry.
    ASSERT_EQ(subtitle_objects().size(), 4u);
    // Deleting two middle entries must leave the others, such as D, reachable through their scene
    // objects.
    cmd_delete_subtitle_windows({"B", "C"});
    EXPECT_EQ(subtitle_objects().size(), 2u);
    EXPECT_EQ(find_object_index("SUBTITLE_B"), -1);
    EXPECT_EQ(find_object_index("SUBTITLE_C"), -1);
    expect_consistent();
    float alpha = 0;
    const int d = scene_object(find_object_index("SUBTITLE_D")).index;
    EXPECT_TRUE(subtitle_window_shown(d, alpha));
    EXPECT_EQ(subtitle_object_key(d), "SAT_E_MOON");
    // Index 99 is past every entry: not shown, with an empty object key.
    EXPECT_FALSE(subtitle_window_shown(99, alpha));
    EXPECT_EQ(subtitle_object_key(99), "");
}

}  // namespace
