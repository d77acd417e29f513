#pragma once
// Command sets and sequences as read from command-definition files and menu files. A set runs its
// commands in order; a sequence plays its steps one by one, each a group of commands closed by a
// pause, a transition or a frame output. Commands are shared between lists, never copied: a running
// set or sequence holds its own copy of the list, so refilling a table cannot pull a command from
// under it.
#include <memory>
#include <vector>

#include "script/command.h"
#include "script/state_object.h"

enum menu_flag_value { MENU_FLAG_NONE = 0, MENU_FLAG_MENU_BAR = 1, MENU_FLAG_PRESET = 2 };

struct kvl_command_set {
    command_list commands;
    int menu_flag = MENU_FLAG_NONE;

    template <class T>
    void add_command(int id, T value) {
        commands.push_back(std::make_shared<kvl_command<T>>(id, std::move(value)));
    }
    void add_command_no_param(int id) { commands.push_back(std::make_shared<kvl_command_no_param>(id)); }
};

enum step_kind { STEP_PLAIN = 0, STEP_PAUSE = 1, STEP_TRANSITION = 2, STEP_OUTPUT_FRAMES = 3 };

struct seq_command_set {
    kvl_command_set commands;  // its menu_flag stays 0
    int kind = STEP_PLAIN;
    float duration = 0;   // seconds, pauses and transitions
    int first_frame = 0;  // frames first_frame to last_frame inclusive, frame outputs
    int last_frame = 0;
};

struct kvl_sequence {
    int current_step = 0;
    int menu_flag = MENU_FLAG_NONE;
    std::vector<seq_command_set> steps;
    kvl_command_set at_exit;  // run when the sequence is left
    // Filled by the sequence runtime before the sequence runs: the state after each step, and
    // after the last with the at-exit commands applied.
    std::vector<kvl_state_object> states;
    kvl_state_object end_state;
};
