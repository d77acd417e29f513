#pragma once
// The real state engine (modes, switches, selections, sub-modes) with its own handlers registered.
// The star-label (96), refresh (92), SetLandingSite (38), text-page (89) and screen-fade commands,
// whose owners come later, are recorded in one list. Everything is put back after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/send_queue.h"
#include "script/animations.h"
#include "script/command_handlers.h"
#include "script/platform_calls.h"
#include "script/selection.h"
#include "script/selection_files.h"
#include "script/state_commands.h"
#include "script/submodes.h"
#include "script/switches.h"
#include "support/machine_role.h"

struct effect_recorder {
    std::mutex lock;
    std::vector<std::string> calls;
};
inline effect_recorder effects_seen;

inline void record_effect(const std::string& call) {
    const std::lock_guard lock(effects_seen.lock);
    effects_seen.calls.push_back(call);
}

inline std::vector<std::string> take_effects() {
    const std::lock_guard lock(effects_seen.lock);
    return std::exchange(effects_seen.calls, {});
}

// A redraw request arrives as the frame command it issues; a test that registers the real frame
// commands calls this after them to see its requests in the effect list again.
inline void record_frame_commands() {
    set_no_param_handler(COMMAND_FRAME, [] { record_effect("redraw"); });
    set_no_param_handler(COMMAND_LOW_RES_FRAME, [] { record_effect("redraw"); });
}

inline void install_effect_fakes() {
    set_no_param_handler(COMMAND_STAR_LABELS, [] { record_effect("96 star labels"); });
    set_no_param_handler(COMMAND_REFRESH, [] { record_effect("92 refresh"); });
    record_frame_commands();
    set_command_handler<std::string>(COMMAND_SET_LANDING_SITE,
                                     [](const std::string& key) { record_effect("SetLandingSite " + key); });
    set_command_handler<int>(COMMAND_LOAD_TEXT_FILES,
                             [](const int& index) { record_effect("text pages " + std::to_string(index)); });
    set_command_handler<float>(COMMAND_SET_SCREEN_FADE, [](const float& level) {
        record_effect(level == 0 ? "faded out" : level == 1 ? "faded in" : "fading");
    });
}

// The animations started meanwhile (screen fades, sequence steps) run to their end by a clock 100 s
// on, without the redraws their steps ask for.
inline void run_animations_to_their_end() {
    static int64_t now = 0;
    const seam_guard<platform_services> clock(platform_calls);
    now = std::max(now, platform_calls.now_100ns()) + 1'000'000'000;
    platform_calls.now_100ns = [] { return now; };
    const scoped_machine_role quiet(machine_role::display_machine);
    step_animations();
    now += 1'000'000'000;
    step_animations();
}

// Modes, switches, selection, sub-mode stack and send queue empty before and after the test.
inline void reset_engine_state() {
    for (auto& mode : mode_array) mode = 0;
    clear_all_switches();
    clear_selection();
    clear_selection_changed();
    clear_submode_stack();
    clear_animations();
    take_send_queue();
    take_effects();
}

class state_engine_test : public testing::Test {
  protected:
    void SetUp() override {
        reset_engine_state();
        register_state_commands();
        install_effect_fakes();
    }
    void TearDown() override { reset_engine_state(); }

    seam_guard<command_handler_tables> handlers{command_handlers};
    seam_guard<selection_refresh_services> selection_refreshes{selection_refresh_calls};
};

// A command record taken apart: kind byte, id and the bytes of its value.
struct command_record {
    int kind = 0;
    int id = 0;
    std::vector<uint8_t> value;
    bool operator==(const command_record&) const = default;
};

inline size_t u16_at(const std::vector<uint8_t>& bytes, size_t at) {
    return at + 1 < bytes.size() ? size_t(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

// The length of the value of one record, for the kinds these commands write.
inline size_t value_length(int kind, const std::vector<uint8_t>& bytes, size_t at) {
    switch (kind) {
    case 0:  // no parameter
        return 0;
    case 1:  // string
    case 5:  // byte vector
        return 2 + u16_at(bytes, at);
    case 2: {  // string list
        size_t length = 2;
        for (size_t i = 0, n = u16_at(bytes, at); i < n; ++i) length += 2 + u16_at(bytes, at + length);
        return length;
    }
    case 4:  // char
        return 1;
    case 6:  // int
    case 8:  // float
        return 4;
    case 7:   // int64
    case 10:  // double
    case 11:  // vector2<float>
        return 8;
    case 13:  // vector3<float>
        return 12;
    case 12:  // vector2<double>
        return 16;
    case 14:  // vector3<double>
        return 24;
    case 15:  // quaternion<double>
        return 32;
    case 16:  // mode option
        return 8;
    default:
        ADD_FAILURE() << "record kind " << kind << " not expected here";
        return bytes.size() - at;
    }
}

// The send queue taken and cut into its records.
inline std::vector<command_record> take_records() {
    const std::vector<uint8_t> bytes = take_send_queue();
    std::vector<command_record> records;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        EXPECT_EQ(bytes[at], 0) << "a command record's tag";
        command_record r;
        r.kind = bytes[at + 1];
        r.id = int(u16_at(bytes, at + 2));
        const size_t length = value_length(r.kind, bytes, at + 4);
        r.value.assign(bytes.begin() + long(at + 4),
                       bytes.begin() + long(std::min(bytes.size(), at + 4 + length)));
        records.push_back(r);
        at += 4 + length;
    }
    EXPECT_EQ(at, bytes.size()) << "bytes after the last whole record";
    return records;
}

inline std::vector<int> record_ids(const std::vector<command_record>& records) {
    std::vector<int> ids;
    for (const command_record& r : records) ids.push_back(r.id);
    return ids;
}
