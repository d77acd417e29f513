// The minor bodies' name labels and orbit curves follow the UI language across rebuilds, and every
// index the labels and the scene-object table hold stays consistent.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "core/body_rotation_table.h"
#include "core/small_body_records.h"
#include "core/space_curves.h"
#include "formats/file_open.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "gfx/label.h"
#include "gfx/ui_strings.h"
#include "scene/fixed_objects.h"
#include "scene/navigation.h"
#include "script/object_table.h"
#include "solar/orbit_curves.h"
#include "solar/small_object_names.h"
#include "solar/small_objects.h"
#include "support/loaded_bodies.h"

namespace {

const std::string fixtures = std::string(KVL_FIXTURES_DIR) + "/solar/";

class SmallObjectNames : public testing::Test {
  protected:
    // Clears first so that state left by another test cannot leak in. The loader's messages go to
    // stderr and are captured and dropped, and the fixture must leave five bodies.
    void SetUp() override {
        clear();
        std::string why;
        unique_file file(open_named_file(fixtures + "small_objects.dat", CATALOGUE_FILE, why));
        ASSERT_TRUE(file);
        testing::internal::CaptureStderr();
        load_small_objects(file.get());
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(small_object_count(), 5);
    }
    void TearDown() override { clear(); }
    static void clear() {
        clear_loaded_small_objects();
        space_curves.clear();
        clear_ui_strings();
    }
    // Acts out a language change: only the given keys get UI text, so only those bodies should end
    // with a live label and an orbit curve once labels are rebuilt and orbits are removed and
    // rebuilt.
    static void switch_language(std::initializer_list<const char*> named) {
        clear_ui_strings();
        for (const char* key : named) set_ui_text(key, std::string("name of ") + key);
        rebuild_small_object_name_labels();
        remove_small_object_orbits();
        build_small_object_orbits();
    }
    // Minor-body key -> colour key of its live label; checks the label/table links on the way.
    static std::map<std::string, std::string> live_minor_labels() {
        // Walks all labels and skips those without an entry or whose entry is OBJECT_NONE. For the
        // rest it checks that the entry points back at this label, that the owner entry is the
        // body's own, and that no body has two live labels.
        std::map<std::string, std::string> found;
        for (size_t i = 0; i < labels.size(); ++i) {
            const kvl_label& label = labels[i];
            if (label.object < 0) continue;
            const kvl_object own = scene_object(label.object);
            if (own.kind == OBJECT_NONE) continue;  // set aside until its body has a name again
            EXPECT_EQ(own.kind, OBJECT_LABEL) << label.name;
            EXPECT_EQ(own.index, int(i)) << label.name;
            const kvl_object owner = scene_object(label.owner);
            if (owner.kind != OBJECT_SMALL_BODY) continue;
            const small_object& body = small_objects[owner.index];
            EXPECT_EQ(body.object, label.owner);
            EXPECT_EQ(label.name, body.key);
            EXPECT_TRUE(found.emplace(body.key, label.color_key).second) << "two labels for " << body.key;
        }
        return found;
    }
    // Collects the keys of the bodies that own an orbit curve; curves with other owners are
    // ignored.
    static std::set<std::string> minor_curves() {
        std::set<std::string> keys;
        for (const space_curve& curve : space_curves)
            if (curve.owner.kind == OBJECT_SMALL_BODY) keys.insert(small_objects[curve.owner.index].key);
        return keys;
    }
};

TEST_F(SmallObjectNames, LabelsAndCurvesFollowTheLanguageWithConsistentIndices) {
    // MP_1 and MP_136199 are dwarf planets in the fixture and MP_1I_2017_U1 is its interstellar
    // object, which picks the colour keys expected below.
    switch_language({"MP_1", "MP_136199", "MP_1I_2017_U1"});
    const std::map<std::string, std::string> first = {{"MP_1", "NameDwarfPlanet"},
                                                      {"MP_136199", "NameDwarfPlanet"},
                                                      {"MP_1I_2017_U1", "NameInterstellarObject"}};
    EXPECT_EQ(live_minor_labels(), first);
    EXPECT_EQ(minor_curves(), (std::set<std::string>{"MP_1", "MP_136199", "MP_1I_2017_U1"}));

    // Saved before the rebuilds and compared at the end, because a body's entry index must survive
    // any number of rebuilds.
    const int target = small_objects[find_small_object_index("MP_136199")].object;
    switch_language({"MP_10199", "MP_136199", "MP_1I_2017_U1"});
    // Switching to the same set twice checks that a rebuild with unchanged names neither
    // duplicates labels nor drops them.
    switch_language({"MP_10199", "MP_136199", "MP_1I_2017_U1"});
    const std::map<std::string, std::string> second = {{"MP_10199", "NameSmallObject"},
                                                       {"MP_136199", "NameDwarfPlanet"},
                                                       {"MP_1I_2017_U1", "NameInterstellarObject"}};
    EXPECT_EQ(live_minor_labels(), second);
    EXPECT_EQ(minor_curves(), (std::set<std::string>{"MP_10199", "MP_136199", "MP_1I_2017_U1"}));
    EXPECT_EQ(find_object_index("MP_136199"), target) << "a body's own entry never moves";
    // A body left without a name keeps its entry but with flag 0, while a named body has flag 1.
    EXPECT_EQ(scene_object(small_objects[find_small_object_index("MP_1")].object).flag, 0);
    EXPECT_EQ(scene_object(small_objects[find_small_object_index("MP_10199")].object).flag, 1);
}

// With thousands of minor bodies a rebuild on every language change must not grow the tables.
TEST_F(SmallObjectNames, LanguageChangesBackAndForthKeepTheTablesTheirSize) {
    switch_language({"MP_1", "MP_136199"});
    switch_language({"MP_10199", "MP_136199", "MP_1I_2017_U1"});
    // The sizes are taken after one full cycle, so whatever the first rebuilds add is already
    // counted; three more cycles must then add nothing.
    const size_t label_count = labels.size();
    const int entry_count = scene_object_count();
    for (int i = 0; i < 3; ++i) {
        switch_language({"MP_1", "MP_136199"});
        switch_language({"MP_10199", "MP_136199", "MP_1I_2017_U1"});
    }
    EXPECT_EQ(labels.size(), label_count);
    EXPECT_EQ(scene_object_count(), entry_count);
    EXPECT_EQ(live_minor_labels().size(), 3u);
}

// The timer thread changes the scale, which reads the target's entry, while the language changes and
// the labels are rebuilt. Run under ThreadSanitizer (build/tsan) it shows any entry read outside the
// scene lock while a rebuild changes the table.
TEST_F(SmallObjectNames, ALanguageChangeWhileTheTimerThreadChangesTheScale) {
    switch_language({"MP_1"});
    const int saved_target = get_mode(TARGET);
    // MP_136199 becomes the target, so the scale changes read an entry whose label is removed and
    // made again in every cycle.
    mode_array[TARGET] = small_objects[find_small_object_index("MP_136199")].object;
    std::atomic<bool> done{false};
    std::thread timer([&] {
        // The scale doubles from 1 up to 2^20 = 1048576, the first power of two past 1e6, then
        // starts over at 1, until the main thread sets done.
        for (double scale = 1; !done; scale = scale < 1e6 ? scale * 2 : 1) set_scale(scale);
    });
    for (int i = 0; i < 300; ++i) {
        switch_language({"MP_1", "MP_136199", "MP_10199"});
        switch_language({"MP_1I_2017_U1"});
    }
    // The thread is stopped and the target restored before checking, so later tests see the saved
    // mode.
    done = true;
    timer.join();
    mode_array[TARGET] = saved_target;
    // After the last switch, only MP_1I_2017_U1 has a name.
    EXPECT_EQ(live_minor_labels().size(), 1u);
}

TEST_F(SmallObjectNames, OtherLabelsSurviveTheRebuild) {
    // Taken right after loading and before any language switch, so labels[0] is the loader's own
    // minor-planets label.
    const int before = int(labels.size());
    ASSERT_GT(before, 0) << "the minor-planets label of the loader";
    const std::string name = labels[0].name;
    // An empty language removes every minor-body label but must leave that label with its name and
    // its entry.
    switch_language({});
    EXPECT_EQ(labels[0].name, name);
    EXPECT_GE(labels[0].object, 0);
    EXPECT_TRUE(live_minor_labels().empty());
}

}  // namespace
