#pragma once
// The machine's role (stand-alone, controller, display machine) set for one test and put back after.
#include "formats/settings.h"

class scoped_machine_role {
  public:
    explicit scoped_machine_role(machine_role role) : saved_(global_settings.network) {
        global_settings.network.network_mode = role != machine_role::stand_alone;
        global_settings.network.controller = role == machine_role::controller;
    }
    ~scoped_machine_role() { global_settings.network = saved_; }
    scoped_machine_role(const scoped_machine_role&) = delete;
    scoped_machine_role& operator=(const scoped_machine_role&) = delete;

  private:
    decltype(global_settings.network) saved_;
};
