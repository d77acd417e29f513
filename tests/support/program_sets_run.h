#pragma once
// A whole run on a copy of the default data set whose program gains the test's own command sets;
// keys pressed through X and sets run, each followed until the frames show what it changed.
#include <string>
#include <utility>

#include "support/frame_picture.h"
#include "support/x_input.h"

class program_sets_run : public x_input_run {
  protected:
    program_sets_run(const std::string& prefix, std::string sets)
        : x_input_run(prefix), sets_(std::move(sets)) {}
    void SetUp() override {
        x_input_run::SetUp();
        add_command_sets(sets_);
    }

  private:
    std::string sets_;
};

inline void run_set_settled(const char* name) {
    run_set(name);
    settle();
}

// Whether the key went down and up and a frame showed its set's change.
inline bool press_settled(int number) {
    const key_press p = press_function_key(number);
    settle();
    return p.seen_down && p.seen_up && p.drawn;
}
