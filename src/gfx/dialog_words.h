#pragma once
// The words of the platform's message boxes, file dialogs and calendar, from the current language's
// UI string table. The table stands empty only before the first language is read (a box of a
// start-up failure); then, and only then, the box buttons and the start-up texts are built-in English.
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/file_browser.h"
#include "platform/message_box.h"

// The text of `key`, or `english` while no language has been read.
std::string start_up_text(std::string_view key, std::string_view english);
message_box_words current_box_words();
file_browser_words current_file_browser_words();
// The heading's format names the month (%s) and the year (%d) in the order the language writes them.
calendar_words current_calendar_words();
