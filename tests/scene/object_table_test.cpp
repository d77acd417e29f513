/*
 * Checks the global scene-object table: register_object appends entries and returns their indices,
 * and find_object_index returns the latest entry registered under an exact key. erase_object
 * leaves a tombstone of kind OBJECT_NONE with an empty key, so no later index moves. A random run
 * of registrations, erasures and replacements compares every lookup with an unordered_map of key
 * to latest index. The label tests rebuild the minor bodies' labels and check that no other index
 * shifts and that each label's entry, key and owner agree.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings_file.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/value_commands.h"

namespace {

class ObjectTable : public testing::Test {
  protected:
    void SetUp() override { clear_scene_objects(); }
    void TearDown() override { clear_scene_objects(); }
};

// A key registered twice finds the later entry; the earlier one stays where it was.
TEST_F(ObjectTable, KeysFindTheirLatestEntry) {
    // Indices are handed out in the order of registration, a repeated key included.
    EXPECT_EQ(register_object(kvl_object(2, 0, 0, 1), "SUN"), 0);
    EXPECT_EQ(register_object(kvl_object(3, 2, 0, 1), "PLNT_EARTH"), 1);
    EXPECT_EQ(register_object(kvl_object(3, 9, 0, 1), "SUN"), 2);

    EXPECT_EQ(find_object_index("SUN"), 2);
    EXPECT_EQ(find_object_index("PLNT_EARTH"), 1);
    EXPECT_EQ(find_object_index("sun"), -1) << "keys are exact";
    EXPECT_EQ(find_object_index(""), -1);
    ASSERT_EQ(scene_object_count(), 3);
    EXPECT_EQ(scene_objects[0].key, "SUN");
    EXPECT_EQ(scene_objects[0].object.kind, 2);
    EXPECT_EQ(scene_objects[2].object.index, 9);

    // After clearing, the keys are forgotten and indices restart at 0.
    clear_scene_objects();
    EXPECT_EQ(find_object_index("SUN"), -1);
    EXPECT_EQ(register_object(kvl_object(2, 0, 0, 1), "PLNT_EARTH"), 0);
    EXPECT_EQ(find_object_index("PLNT_EARTH"), 0);
}

// An entry taken out of the table is not found under its old position.
TEST_F(ObjectTable, ARemovedEntryIsNotFound) {
    register_object(kvl_object(20, 0, 0, 1), "LABEL_A");
    register_object(kvl_object(20, 1, 0, 1), "LABEL_B");
    // The vector is shortened directly, not through erase_object, yet the lookup must not return
    // an index past the end of the table.
    scene_objects.pop_back();
    EXPECT_EQ(find_object_index("LABEL_B"), -1);
    EXPECT_EQ(find_object_index("LABEL_A"), 0);
}

TEST_F(ObjectTable, TheFloatingPointKeepsItsPosition) {
    // The position is kept while no entry exists. The index stays -1 until init_floating_object
    // appends the entry, here after SUN, at index 1.
    set_floating_object_position({1.5, -2, 3e9});
    EXPECT_EQ(floating_object_position(), (vector3<double>{1.5, -2, 3e9}));
    EXPECT_EQ(floating_object_index(), -1);
    register_object(kvl_object(2, 0, 0, 1), "SUN");
    init_floating_object();
    EXPECT_EQ(floating_object_index(), 1);
    EXPECT_EQ(find_object_index("FloatingObject"), 1);
    EXPECT_EQ(scene_object(1).kind, OBJECT_FLOATING_POINT);
    EXPECT_EQ(scene_object(1).flag, 0);
}

// An erased entry keeps its place as a tombstone: nothing after it moves, and its key finds nothing,
// or the later entry when the key was registered again.
TEST_F(ObjectTable, ErasedEntriesBecomeTombstones) {
    // Entries 0 to 3 are A, B, C and B again, so B's key first finds index 3.
    register_object(kvl_object(3, 0, 0, 1), "A");
    register_object(kvl_object(20, 0, 0, 1), "B");
    register_object(kvl_object(5, 1, 0, 1), "C");
    register_object(kvl_object(20, 1, 0, 1), "B");
    EXPECT_TRUE(erase_object(1));
    EXPECT_EQ(find_object_index("B"), 3) << "the key points at the later entry";
    EXPECT_TRUE(erase_object(3));
    EXPECT_EQ(find_object_index("B"), -1);
    // Index 4 equals the count and -1 is negative; both are refused.
    EXPECT_FALSE(erase_object(4));
    EXPECT_FALSE(erase_object(-1));
    ASSERT_EQ(scene_object_count(), 4);
    EXPECT_EQ(scene_object(1).kind, OBJECT_NONE);
    EXPECT_EQ(scene_objects[1].key, "");
    EXPECT_EQ(find_object_index("C"), 2);
    EXPECT_EQ(scene_object(2).kind, 5);
    EXPECT_EQ(scene_object(7).kind, OBJECT_NONE) << "outside the table";
    EXPECT_EQ(find_object_index(""), -1) << "tombstones have no key to find";
}

// Many keys registered, registered again, erased and replaced in a random order, the table growing
// from empty: every key finds what a plain map of key to latest entry says.
TEST_F(ObjectTable, KeysStayFoundThroughGrowthAndErasure) {
    // The seed is fixed, so every run repeats the same sequence of actions.
    std::mt19937 random(11);
    std::vector<std::string> keys;
    // 10007 is prime and 7919 is not a multiple of it, so i * 7919 % 10007 differs for each i
    // below 10007. That gives 3000 distinct keys in scattered order; for example, i = 2 gives
    // K5831.
    for (int i = 0; i < 3000; ++i) keys.push_back("K" + std::to_string(i * 7919 % 10007));
    std::unordered_map<std::string, int> latest;
    // Drops a key from the model only if it still points at the entry being removed, since the
    // same key may have been registered again at a later index.
    const auto forget = [&](int index) {
        const auto found = latest.find(scene_objects[size_t(index)].key);
        if (found != latest.end() && found->second == index) latest.erase(found);
    };
    const auto check_all = [&](int step) {
        for (const std::string& key : keys) {
            const auto found = latest.find(key);
            ASSERT_EQ(find_object_index(key), found == latest.end() ? -1 : found->second)
                << key << " at " << step;
        }
    };
    for (int step = 0; step < 30000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        const int count = scene_object_count();
        const unsigned action = random() % 10;
        // The split is 60% register, 30% erase and 10% replace. An empty table allows only
        // registration, since random() % count would divide by zero.
        if (action < 6 || count == 0) {
            latest[key] = register_object(kvl_object(3, step, 0, 1), key);
        } else if (action < 9) {
            const int index = int(random() % unsigned(count));
            forget(index);
            // The assertion requires erase_object to succeed for every index inside the table,
            // tombstones included.
            ASSERT_TRUE(erase_object(index));
        } else {
            const int index = int(random() % unsigned(count));
            forget(index);
            // The new entry takes the same index under the key, so the model points the key there.
            ASSERT_TRUE(replace_object(index, kvl_object(4, step, 0, 1), key));
            latest[key] = index;
        }
        // Full checks run every thousand steps and once at the end, where -1 marks the final check
        // in failure messages.
        if (step % 1000 == 999) check_all(step);
    }
    check_all(-1);
}

class LabelRebuild : public ObjectTable {
  protected:
    // Captured when the fixture is built, before the test sets TARGET, and restored in TearDown.
    int saved_target = get_mode(TARGET);
    void SetUp() override {
        ObjectTable::SetUp();
        labels.clear();
        clear_color_table();
        read_ini_colors(profile_file{});
    }
    void TearDown() override {
        mode_array[TARGET] = saved_target;
        labels.clear();
        ObjectTable::TearDown();
    }

    // What a language change does to the minor bodies' names: the bodies that have a text are labelled.
    static void rebuild_minor_body_labels(const std::vector<std::string>& named) {
        // Builds one wanted label for each named key, with the body's current index as owner, and
        // replaces all small-body labels with them.
        std::vector<label_spec> wanted;
        for (const std::string& key : named)
            wanted.push_back({key, find_object_index(key), "NameSmallObject"});
        replace_labels_of_kind(OBJECT_SMALL_BODY, wanted);
    }
    // The labels shown, each checked against its entry and its owner.
    static int shown_labels() {
        // Labels whose entry is negative or a tombstone count as not shown and are skipped.
        int shown = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            const kvl_label& label = labels[i];
            if (label.object < 0 || scene_object(label.object).kind == OBJECT_NONE) continue;
            ++shown;
            const scene_object_entry& entry = scene_objects.at(size_t(label.object));
            EXPECT_EQ(entry.object.kind, OBJECT_LABEL) << label.name;
            EXPECT_EQ(entry.object.index, int(i)) << label.name << ": the label's entry points at the label";
            EXPECT_EQ(entry.key, "LABEL_" + label.name);
            EXPECT_EQ(scene_objects.at(size_t(label.owner)).key, label.name)
                << "its owner is the body it names";
        }
        return shown;
    }
};

TEST_F(LabelRebuild, RebuildingLabelsShiftsNoIndex) {
    // Bodies and labels interleaved, as the loading registers them.
    init_floating_object();
    // Saturn is registered after the first rebuild, so a rebuild that compacted the table would
    // move Saturn's index.
    const int sun = register_object(kvl_object(OBJECT_SUN, 0, 0, 1), "SUN");
    add_label("SUN", sun, "NameSpecialObject", 1, 1, 0, 0, true);
    for (int i = 0; i < 4; ++i)
        register_object(kvl_object(OBJECT_SMALL_BODY, i, 0, 1), "MP_" + std::to_string(i));
    rebuild_minor_body_labels({"MP_0", "MP_1", "MP_3"});
    const int saturn = register_object(kvl_object(OBJECT_PLANET, 5, 0, 1), "PLNT_SATURN");
    add_label("PLNT_SATURN", saturn, "NameObject", 1, 1, 0, 0, true);
    mode_array[TARGET] = saturn;

    // After these two rebuilds, MP_1 and MP_3 have no label and MP_0 and MP_2 do.
    rebuild_minor_body_labels({"MP_2", "MP_1"});
    rebuild_minor_body_labels({"MP_0", "MP_2"});

    EXPECT_EQ(find_object_index("PLNT_SATURN"), saturn);
    // TARGET holds Saturn's index, so current_target_object must still resolve to planet index 5.
    EXPECT_EQ(current_target_object().index, 5) << "TARGET names Saturn still";
    EXPECT_EQ(find_object_index("LABEL_MP_1"), -1) << "MP_1 lost its text";
    EXPECT_EQ(find_object_index("LABEL_MP_3"), -1);
    EXPECT_EQ(shown_labels(), 4) << "the Sun, Saturn, MP_0 and MP_2";
    // Every key finds the entry that holds it.
    for (size_t i = 0; i < scene_objects.size(); ++i) {
        // Tombstones must have empty keys, and every other entry's key must find that same entry.
        const scene_object_entry& entry = scene_objects[i];
        if (entry.object.kind == OBJECT_NONE) {
            EXPECT_EQ(entry.key, "");
            continue;
        }
        EXPECT_EQ(find_object_index(entry.key), int(i)) << entry.key;
    }
}

}  // namespace
