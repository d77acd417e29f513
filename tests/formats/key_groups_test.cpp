/*
 * Checks the key-group store: user groups that the set, add, remove, toggle and copy commands
 * edit, system groups rebuilt from a list of spacecraft, and the records that write, broadcast and
 * read groups back. Each command takes one vector: its first item names the group to change and
 * the rest are keys or group names. User groups named among the items are expanded into their
 * members at the time of the command, while system groups stay plain keys. SetUp clears every user
 * group the tests make, rebuilds the system map with no spacecraft and drains the send queue, so
 * nothing carries over from an earlier test.
 */
#include "formats/key_groups.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "formats/send_queue.h"
#include "support/machine_role.h"

namespace {

using key_set = std::set<std::string>;

// Every user group name the tests make.
const char* const test_groups[] = {"G", "H", "D", "E", "K", "L", "X", "BIG", "PLANET_ALL"};

// Copies the members into a sorted set, or returns nullopt when the group does not exist, so a
// case can tell an empty group from a missing one.
std::optional<key_set> user_state(const char* name) {
    if (!key_group_exists(name)) return std::nullopt;
    const key_group& group = get_key_group(name);
    return key_set(group.begin(), group.end());
}

class KeyGroups : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : test_groups) clear_key_group(name);
        // Rebuilding with an empty list leaves no spacecraft group, which
        // SystemMapRebuiltWithSpacecraft relies on when it checks that SCF_ALL is absent before
        // its own rebuild.
        rebuild_system_key_groups({});
        // Takes and discards whatever earlier code queued, so a later take_send_queue sees only
        // the bytes of its own test.
        take_send_queue();
    }
    void TearDown() override {
        for (const char* name : test_groups) clear_key_group(name);
    }
};

// For 'C' the first item is the source and the second the destination: copying {"H", "G"} leaves G
// with H's members.
struct step {
    char command;  // S set, A add, R remove, T toggle, C copy
    std::vector<std::string> items;
};

// A letter outside the five does nothing.
void run(const step& s) {
    switch (s.command) {
    case 'S':
        set_key_group_items(s.items);
        break;
    case 'A':
        add_key_group_items(s.items);
        break;
    case 'R':
        remove_key_group_items(s.items);
        break;
    case 'T':
        toggle_key_group_items(s.items);
        break;
    case 'C':
        copy_key_group_items(s.items);
        break;
    }
}

TEST_F(KeyGroups, Commands) {
    const struct {
        const char* what;
        std::vector<step> steps;
        std::optional<key_set> g;  // user group G afterwards; none when it does not exist
    } cases[] = {
        {"add a plain key", {{'A', {"G", "X"}}}, key_set{"X"}},
        {"add a user group's members", {{'S', {"H", "a", "b"}}, {'A', {"G", "H"}}}, key_set{"a", "b"}},
        {"system groups are not expanded", {{'A', {"G", "PLANET_ALL"}}}, key_set{"PLANET_ALL"}},
        {"a group alone adds nothing", {{'A', {"G"}}}, std::nullopt},
        {"set without items erases", {{'S', {"G", "a"}}, {'S', {"G"}}}, std::nullopt},
        {"set replaces", {{'S', {"G", "x", "y"}}, {'S', {"G", "A", "B"}}}, key_set{"A", "B"}},
        {"set expands user groups", {{'S', {"H", "a", "b"}}, {'S', {"G", "H", "c"}}}, key_set{"a", "b", "c"}},
        {"remove from a missing group creates nothing", {{'R', {"G", "a"}}}, std::nullopt},
        {"remove a user group's members",
         {{'S', {"G", "a", "b", "c"}}, {'S', {"H", "a", "b"}}, {'R', {"G", "H"}}},
         key_set{"c"}},
        {"remove a group from itself", {{'S', {"G", "a", "b"}}, {'R', {"G", "G"}}}, key_set{}},
        {"toggle a plain key twice", {{'T', {"G", "X"}}, {'T', {"G", "X"}}}, key_set{}},
        {"toggle a group whose first member is in",
         {{'S', {"H", "b", "a"}}, {'S', {"G", "a"}}, {'T', {"G", "H"}}},
         key_set{}},
        {"toggle a group whose first member is out",
         {{'S', {"H", "b", "a"}}, {'S', {"G", "b"}}, {'T', {"G", "H"}}},
         key_set{"a", "b"}},
        {"toggle an empty group",
         {{'T', {"E", "x"}}, {'T', {"E", "x"}}, {'S', {"G", "a"}}, {'T', {"G", "E"}}},
         key_set{"a"}},
        {"toggle a group with itself", {{'S', {"G", "a", "b"}}, {'T', {"G", "G"}}}, key_set{}},
        {"copy with three items does nothing", {{'S', {"G", "a"}}, {'C', {"X", "G", "Y"}}}, key_set{"a"}},
        {"copy replaces the destination",
         {{'S', {"H", "p", "q"}}, {'S', {"G", "a"}}, {'C', {"H", "G"}}},
         key_set{"p", "q"}},
        {"copy onto itself keeps the group",
         {{'S', {"G", "a", "H"}}, {'S', {"H", "z"}}, {'C', {"G", "G"}}},
         key_set{"a", "H"}},
    };
    // SetUp runs once per TEST_F, not once per case, so each case clears the groups itself before
    // running its steps.
    for (const auto& c : cases) {
        for (const char* name : test_groups) clear_key_group(name);
        for (const step& s : c.steps) run(s);
        // In the two "first member" toggle cases H is written as b, a, yet the results hold only
        // if "a" counts as first. G={a} loses all of H's members, and G={b} gains all of them. So
        // the first member is the smallest in sorted order, and the toggle removes every member
        // when that one is present and adds every member otherwise.
        EXPECT_EQ(user_state("G"), c.g) << c.what;
    }
}

// Lookups answer from the system group of a name before any user group of that name. Adding
// PLNT_PLUTO to PLANET_ALL therefore changes nothing that key_group_contains sees. Names compare
// case-sensitively, so CNST_CVN misses where CNST_CVn hits. An unknown group contains nothing and
// does not throw.
TEST_F(KeyGroups, LookupsPreferSystemGroups) {
    EXPECT_EQ(get_key_group("CNST_ALL").size(), 88u);
    EXPECT_TRUE(key_group_contains("CNST_ALL", "CNST_CVn"));
    EXPECT_FALSE(key_group_contains("CNST_ALL", "CNST_CVN"));
    EXPECT_FALSE(key_group_contains("NO_GROUP", "PLNT_MARS"));

    add_key_group_items({"PLANET_ALL", "PLNT_PLUTO"});
    EXPECT_TRUE(key_group_contains("PLANET_ALL", "PLNT_MARS"));
    EXPECT_FALSE(key_group_contains("PLANET_ALL", "PLNT_PLUTO"));

    // Copying from a system group into a user group gives the user group the same members.
    copy_key_group_items({"CNST_ALL", "D"});
    EXPECT_EQ(user_state("D"), key_set(get_key_group("CNST_ALL").begin(), get_key_group("CNST_ALL").end()));

    // copy_key_group with a missing source throws std::out_of_range, and the check pins its exact
    // message. The throw happens before D is touched, so D keeps the 88 members it got from the
    // copy above.
    try {
        copy_key_group("NO_GROUP", "D");
        ADD_FAILURE() << "a missing source was copied";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid unordered_map<K, T> key");
    }
    EXPECT_EQ(user_state("D")->size(), 88u);  // the destination is untouched
}

// With the controller role set, rebuilding the system map adds SCF_ALL with the spacecraft sorted,
// whatever order they are given in. It also queues a record starting with KEY_GROUPS_SYSTEM_TAG
// whose bytes equal a fresh system record.
TEST_F(KeyGroups, SystemMapRebuiltWithSpacecraft) {
    EXPECT_FALSE(key_group_exists("SCF_ALL"));
    const scoped_machine_role role(machine_role::controller);
    rebuild_system_key_groups({"SCF_PROBE_B", "SCF_PROBE_A"});
    EXPECT_EQ(user_state("SCF_ALL"), (key_set{"SCF_PROBE_A", "SCF_PROBE_B"}));
    const std::vector<uint8_t> sent = take_send_queue();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), KEY_GROUPS_SYSTEM_TAG);
    EXPECT_EQ(sent, write_key_groups_record(key_group_kind::system));
}

// Without user groups the record is empty and a broadcast queues nothing. With one group G holding
// the key "ab", both the written record and the queued bytes must match the expected bytes
// exactly.
TEST_F(KeyGroups, RecordLayout) {
    const scoped_machine_role role(machine_role::controller);
    EXPECT_TRUE(write_key_groups_record(key_group_kind::user).empty());
    broadcast_key_groups(key_group_kind::user);
    EXPECT_TRUE(take_send_queue().empty());

    set_key_group_items({"G", "ab"});
    const std::vector<uint8_t> expected = {3, 1, 0, 1, 0, 'G', 1, 0, 2, 0, 'a', 'b'};
    EXPECT_EQ(write_key_groups_record(key_group_kind::user), expected);
    broadcast_key_groups(key_group_kind::user);
    EXPECT_EQ(take_send_queue(), expected);
}

TEST_F(KeyGroups, RecordReplacesItsGroupsAndKeepsTheOthers) {
    set_key_group_items({"G", "a", "b"});
    set_key_group_items({"K", "c"});
    const std::vector<uint8_t> record = write_key_groups_record(key_group_kind::user);
    set_key_group_items({"G", "z"});
    set_key_group_items({"L", "l"});

    // The reader is given the record without its first byte, and on success it moves the cursor to
    // the end.
    const uint8_t* cursor = record.data() + 1;
    ASSERT_TRUE(read_key_groups_archive(key_group_kind::user, cursor, record.data() + record.size()));
    EXPECT_EQ(cursor, record.data() + record.size());
    // Reading replaces each group the record names, so G is back to a, b and K is restored. L,
    // which the record does not name, is kept.
    EXPECT_EQ(user_state("G"), (key_set{"a", "b"}));
    EXPECT_EQ(user_state("K"), key_set{"c"});
    EXPECT_EQ(user_state("L"), key_set{"l"});
}

TEST_F(KeyGroups, ShortRecordsChangeNothing) {
    set_key_group_items({"G", "member"});
    set_key_group_items({"H", "a", "b"});
    const std::vector<uint8_t> record = write_key_groups_record(key_group_kind::user);
    clear_key_group("G");
    clear_key_group("H");
    // Each cut, from the first byte alone up to one byte short of the whole, must fail, leave the
    // cursor where it started and create no group, so reading is all or nothing.
    for (size_t size = 1; size < record.size(); ++size) {
        const std::vector<uint8_t> cut(record.begin(), record.begin() + std::ptrdiff_t(size));
        const uint8_t* cursor = cut.data() + 1;
        EXPECT_FALSE(read_key_groups_archive(key_group_kind::user, cursor, cut.data() + cut.size())) << size;
        EXPECT_EQ(cursor, cut.data() + 1);
        EXPECT_FALSE(key_group_exists("G")) << size;
    }
    // A hand-built buffer read as the system kind must also fail without creating G.
    const std::vector<uint8_t> huge_counts = {0xFF, 0xFF, 1, 0, 'G', 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t* cursor = huge_counts.data();
    EXPECT_FALSE(
        read_key_groups_archive(key_group_kind::system, cursor, huge_counts.data() + huge_counts.size()));
    EXPECT_FALSE(key_group_exists("G"));
}

// The loop makes 65536 members for BIG, one more than 65535, and G has a key of 70000 bytes. Each
// of these groups is left out whole, including G's key "short", so only H reaches the record.
TEST_F(KeyGroups, GroupsBeyondSixteenBitCountsAreLeftOut) {
    std::vector<std::string> items = {"BIG"};
    for (int i = 0; i <= 65535; ++i) items.push_back(std::to_string(i));
    set_key_group_items(items);
    set_key_group_items({"G", std::string(70000, 'k'), "short"});
    set_key_group_items({"H", "h"});
    const std::vector<uint8_t> record = write_key_groups_record(key_group_kind::user);
    const std::vector<uint8_t> expected = {3, 1, 0, 1, 0, 'H', 1, 0, 1, 0, 'h'};
    EXPECT_EQ(record, expected);
}

}  // namespace
