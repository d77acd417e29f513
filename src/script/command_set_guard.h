#pragma once
// Command sets run command sets: ExecCommandSet, an AT_LANDING set that lands again, a sequence step
// that starts its own sequence. Every run of a set goes through this guard, which follows sets this
// deep on one thread and lets one outermost set run no more than this many commands, so that a set
// that calls itself, directly or through others, ends with one line on stderr instead of
// overflowing the stack or running forever.
#include <exception>
#include <string_view>

#include "script/command.h"

inline constexpr int MAX_COMMAND_SET_NESTING = 16;
inline constexpr long MAX_COMMANDS_PER_OUTER_SET = 100000;

// The sets under way on one thread for one outermost set: the executed ones, and apart from them
// the ones the next-state rules follow.
struct set_budget {
    int nesting = 0;
    long commands_left = 0;
    bool reported = false;
};

// One level of sets for as long as it lives. A level beyond the depth limit is not entered.
class set_nesting {
  public:
    set_nesting(set_budget& budget, std::string_view name);
    ~set_nesting();
    set_nesting(const set_nesting&) = delete;
    set_nesting& operator=(const set_nesting&) = delete;
    bool entered() const { return entered_; }
    // One more command of the set; false, with the line reported, once the outermost set used them up.
    bool take_command();

  private:
    void report();
    set_budget& budget_;
    std::string_view name_;
    bool entered_ = false;
};

// Each command of the set named `name`, in order, by `run`, under this thread's guard of executed
// sets. False when the guard cut the set short. An exception of `run` passes through: with
// exec_command_plain a failing command ends the set, with exec_guarded (command.h) it is dropped.
bool run_guarded_set(std::string_view name, const command_list& commands,
                     void (*run)(const kvl_command_base&));
void exec_command_plain(const kvl_command_base& command);
// A set that a failing command ended with `failure`: one line with the set's name and the reason,
// led by the failing command's file, line and text when a file wrote it.
void report_stopped_set(std::string_view name, const std::exception_ptr& failure);
