// The message when the main window cannot be made (started without a display, say) is in the
// language in use, as the default data set's string tables give it.
#include "app/window_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/ui_strings.h"
#include "support/ui_language.h"

namespace {

TEST(WindowCreationMessage, InTheLanguageInUse) {
    const std::pair<const char*, const char*> rows[] = {{"en", "The window could not be created"},
                                                        {"ja", "ウィンドウを作成できませんでした"}};
    for (const auto& [language, text] : rows) {
        use_language(language);
        EXPECT_EQ(window_creation_failed_text(), text) << language;
    }
    // A data set without the text still says what happened.
    clear_ui_strings();
    EXPECT_EQ(window_creation_failed_text(), "The window could not be created");
}

}  // namespace

namespace {

// Animations are stepped about once a millisecond, as the loop always did; with none, the loop waits
// for a wake, bounded in case one was missed.
TEST(LoopWait, OnlyAnimationsKeepTheLoopPolling) {
    struct case_ {
        loop_pass pass;
        int wait_ms;
    };
    const case_ cases[] = {
        {{.elapsed_100ns = 0, .animations_running = false}, idle_wait_limit_ms},
        {{.elapsed_100ns = 50'000, .animations_running = false}, idle_wait_limit_ms},
        {{.elapsed_100ns = 0, .animations_running = true}, 1},
        {{.elapsed_100ns = 9'999, .animations_running = true}, 1},
        {{.elapsed_100ns = 10'000, .animations_running = true}, 0},
    };
    for (const case_& c : cases)
        EXPECT_EQ(loop_wait_ms(c.pass), c.wait_ms)
            << c.pass.elapsed_100ns << " " << c.pass.animations_running;
}

}  // namespace
