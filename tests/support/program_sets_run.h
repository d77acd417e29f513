#pragma once
// A whole run on a copy of the default data set whose program gains the test's own command sets;
// keys pressed through X and sets run, each followed until the frames show what it changed.
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/command_ids.h"
#include "script/exec_calls.h"
#include "support/frame_picture.h"
#include "support/x_input.h"

class program_sets_run : public x_input_run {
  protected:
    program_sets_run(const std::string& prefix, const char* sets) : x_input_run(prefix), sets_(sets) {}
    void SetUp() override {
        x_input_run::SetUp();
        std::ofstream(std::filesystem::path("program") / "universe.kvd", std::ios::app) << sets_;
    }

  private:
    const char* sets_;
};

inline void run_set_settled(const char* name) {
    exec_string_command(COMMAND_EXEC_COMMAND_SET, name);
    settle();
}

// Whether the key went down and up and a frame showed its set's change.
inline bool press_settled(int number) {
    const key_press p = press_function_key(number);
    settle();
    return p.seen_down && p.seen_up && p.drawn;
}
