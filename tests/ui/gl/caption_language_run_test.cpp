// Kovalu on a copy of the default data set: after Language > 日本語 each caption the program wrote
// shows the text the program gives it in Japanese, as a start in Japanese shows it, the opening caption
// and the Moon's caption and label of F10 alike; and back in English, the English ones.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "formats/locks.h"
#include "formats/modes.h"
#include "guides/subtitles.h"
#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

constexpr int ENGLISH = 0, JAPANESE = 1;

class CaptionLanguageRun : public x_input_run {
  protected:
    CaptionLanguageRun() : x_input_run("kvl_caption_language_run") {}
};

// Window key -> text, of every subtitle window.
using captions = std::map<std::string, std::string>;

captions caption_texts() {
    const std::lock_guard lock(scene_lock());
    captions texts;
    for (const auto& [key, window] : subtitle_windows()) texts[key] = window.text;
    return texts;
}

// As the Language menu's item does.
bool choose_language(int language) {
    post_to_main_window(message_kind::command, LANGUAGE_ID_BASE + language);
    return wait_for([language] { return get_mode(LANGUAGE) == language; }, 60s) && settle();
}

// The captions of the first view and of F10's, each once drawn, kept as pictures named after `name`.
struct two_views {
    captions start, moon;
};

two_views start_and_moon(const std::string& name) {
    two_views seen;
    picture p;
    if (!settle()) return seen;
    seen.start = caption_texts();
    capture(name + "_start.png", p);
    press_function_key(10);
    if (!settle()) return seen;
    seen.moon = caption_texts();
    capture(name + "_moon.png", p);
    return seen;
}

TEST_F(CaptionLanguageRun, AfterASwitchTheCaptionsAreThoseOfAStartInThatLanguage) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    // Started in Japanese: what the switch must come to.
    set_start_language("ja");
    reset_subtitles();
    bool focused = false;
    two_views japanese;
    EXPECT_EQ(run_kovalu_focused(focused, [&] { japanese = start_and_moon("ja"); }), 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_FALSE(japanese.start.empty() || japanese.moon.empty()) << "no frame came";
    ASSERT_NE(japanese.start.at("Default"), "Press F10 for the Moon and its named places");

    // Started in English, switched to Japanese at each view and back.
    set_start_language("en");
    reset_subtitles();
    captions english_start, switched_start, back_start, english_moon, switched_moon;
    bool switched = false;
    EXPECT_EQ(run_kovalu_focused(focused,
                                 [&] {
                                     picture p;
                                     if (!settle()) return;
                                     english_start = caption_texts();
                                     if (!choose_language(JAPANESE)) return;
                                     switched_start = caption_texts();
                                     capture("switched_start.png", p);
                                     if (!choose_language(ENGLISH)) return;
                                     back_start = caption_texts();
                                     press_function_key(10);
                                     if (!settle()) return;
                                     english_moon = caption_texts();
                                     if (!choose_language(JAPANESE)) return;
                                     switched_moon = caption_texts();
                                     capture("switched_moon.png", p);
                                     switched = true;
                                 }),
              0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(switched) << "a language switch or a frame never came";
    EXPECT_EQ(english_start.at("Default"), "Press F10 for the Moon and its named places");
    EXPECT_EQ(switched_start, japanese.start) << "the first view's captions after Language > 日本語";
    EXPECT_EQ(back_start, english_start) << "and after Language > English";
    EXPECT_NE(english_moon, japanese.moon);
    EXPECT_EQ(switched_moon, japanese.moon) << "F10's caption and label after Language > 日本語";
}

}  // namespace
