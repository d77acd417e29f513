#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "support/ui_language.h"
#include "ui/dialogs.h"

namespace {

// The language's texts as a switch to it leaves them, the about box's title made from its pattern.
void speak(const std::string& id) {
    use_language(id);
    set_ui_text("DLG_ABOUT_TITLE",
                format_ui_text(ui_text("DLG_ABOUT_TITLE_FMT"), {std::string_view("Kovalu")}));
}

// A language chosen while a dialog is open changes its title with the rest of its words.
TEST(DialogTitles, FollowALanguageChosenWhileTheDialogIsOpen) {
    const struct {
        const char* key;
        std::function<void()> open;
    } dialogs[] = {
        {"DLG_TIME_TITLE", open_time_dialog},
        {"DLG_ABOUT_TITLE", open_about_box},
        {"DLG_IMAGE_TITLE", save_image_with_size},
    };
    for (const auto& d : dialogs) {
        speak("en");
        const std::string english = ui_text(d.key);
        d.open();
        EXPECT_EQ(open_dialog_titles(), std::vector<std::string>{english}) << d.key;
        speak("ja");
        EXPECT_NE(ui_text(d.key), english) << d.key;
        EXPECT_EQ(open_dialog_titles(), std::vector<std::string>{ui_text(d.key)}) << d.key;
        close_all_dialogs();
    }
    clear_ui_strings();
}

}  // namespace
