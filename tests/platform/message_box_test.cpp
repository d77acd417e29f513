#include <gtest/gtest.h>

#include <string>

#include "platform/message_box.h"
#include "platform/message_box_choices.h"
#include "support/scoped_env.h"

namespace {

// Words of no particular language: the box has none of its own.
const message_box_words words{"Ok!", "Never mind", "Sure", "Nope"};

struct box_case {
    message_box_buttons buttons;
    int default_button;
    message_box_answer expected;
    const char* choices;  // printed after the text
};

constexpr box_case box_cases[] = {
    {message_box_buttons::ok, 0, message_box_answer::ok, ""},
    {message_box_buttons::ok_cancel, 1, message_box_answer::cancel, " [Ok!/Never mind]"},
    {message_box_buttons::yes_no, 0, message_box_answer::yes, " [Sure/Nope]"},
    {message_box_buttons::yes_no, 1, message_box_answer::no, " [Sure/Nope]"},
    {message_box_buttons::yes_no_cancel, 2, message_box_answer::cancel, " [Sure/Nope/Never mind]"},
    {message_box_buttons::yes_no_cancel, 7, message_box_answer::cancel, " [Sure/Nope/Never mind]"},
    {message_box_buttons::ok_cancel, -1, message_box_answer::ok, " [Ok!/Never mind]"},
};

// With a display present, the switch alone must keep the box from opening; a box that asks names the
// words of its answers.
TEST(MessageBox, SwitchedOffItPrintsAndReturnsTheDefaultAtOnce) {
    scoped_env display("DISPLAY", ":0"), off("KOVALU_NO_DIALOGS", "1");
    EXPECT_FALSE(dialogs_enabled());
    for (const box_case& c : box_cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(show_message_box(nullptr, "Failed to initialize OpenGL", "OpenGL", words, c.buttons,
                                   message_box_icon::error, c.default_button),
                  c.expected);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("OpenGL: Failed to initialize OpenGL") + c.choices + "\n");
    }
}

TEST(MessageBox, SettingAndSwitchBothTurnDialogsOff) {
    scoped_env display("DISPLAY", ":0");
    {
        scoped_env off("KOVALU_NO_DIALOGS", "0");
        EXPECT_TRUE(dialogs_enabled());
        set_dialogs_enabled(false);
        EXPECT_FALSE(dialogs_enabled());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(show_message_box(nullptr, "%s%n", "Kovalu", {"OK", "Cancel", "%n", "%s"},
                                   message_box_buttons::yes_no, message_box_icon::question, 1),
                  message_box_answer::no);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kovalu: %s%n [%n/%s]\n");
        set_dialogs_enabled(true);
    }
    scoped_env unset("KOVALU_NO_DIALOGS", nullptr);
    EXPECT_TRUE(dialogs_enabled());
}

// Esc, or a box closed without a button, must never say Yes or OK where the box offers a way out:
// the quit question would end the program.
TEST(MessageBox, EscapeAnswersCancelOrNoWhereThereIsOne) {
    const struct {
        message_box_buttons buttons;
        message_box_answer escape;
    } cases[] = {
        {message_box_buttons::ok, message_box_answer::ok},
        {message_box_buttons::ok_cancel, message_box_answer::cancel},
        {message_box_buttons::yes_no, message_box_answer::no},
        {message_box_buttons::yes_no_cancel, message_box_answer::cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.buttons));
        EXPECT_EQ(escape_answer(box_choices(c.buttons, words)), c.escape);
    }
}

TEST(MessageBox, NoDisplayMeansStderr) {
    scoped_env on("KOVALU_NO_DIALOGS", nullptr), x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(show_message_box(nullptr, "ウィンドウを作成できませんでした", "Kovalu", words),
              message_box_answer::ok);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kovalu: ウィンドウを作成できませんでした\n");
}

}  // namespace
