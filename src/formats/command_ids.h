#pragma once
// Ids of the script commands, as command records carry them.
constexpr int COMMAND_SET_KEY_GROUP = 3;
constexpr int COMMAND_CLEAR_KEY_GROUP = 4;
constexpr int COMMAND_ADD_KEY_GROUP = 5;
constexpr int COMMAND_REMOVE_KEY_GROUP = 6;
constexpr int COMMAND_TOGGLE_KEY_GROUP = 7;
constexpr int COMMAND_COPY_KEY_GROUP = 8;
constexpr int COMMAND_SET_STRINGS = 24;
constexpr int COMMAND_COPY_STRINGS = 25;
constexpr int COMMAND_SET_TIME = 59;  // double: a JD(TT) made the present by the next frame
constexpr int COMMAND_LOAD_TEXT_FILES = 89;
constexpr int COMMAND_LOW_RES_FRAME = 90;
constexpr int COMMAND_FRAME = 91;
constexpr int COMMAND_STAR_LABELS = 96;
constexpr int COMMAND_BASE_ORIENTATION = 107;
