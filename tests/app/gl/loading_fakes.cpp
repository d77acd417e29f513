/*
 * Replaces the shell's observer-orientation call with a recorder, so each call made during
 * start-up loading is kept in loading_calls, joined with the splash window's loading line at that
 * moment.
 */
#include "loading_fakes.h"

#include "app/shell_services.h"
#include "app/splash.h"
#include "support/seam_fakes.h"

std::vector<std::string> loading_calls;

namespace {

void record_loader(const std::string& call) {
    // Entries read "call | message", e.g. "set_observer_orientation 1.000000 0.000000 0.000000
    // 0.000000 | LOADING_MINOR_PLANETS".
    loading_calls.push_back(call + " | " + loading_message());
}

void fake_set_observer_orientation(const quaternion<double>& q) {
    record_loader("set_observer_orientation " + std::to_string(q.w) + " " + std::to_string(q.x) + " " +
                  std::to_string(q.y) + " " + std::to_string(q.z));
}

}  // namespace

void install_loading_fakes() {
    shell_calls.set_observer_orientation = fake_set_observer_orientation;
}

namespace {
// The initializer registers the install to run around each test as the program loads.
const bool loading_fakes_installed = install_around_each_test(install_loading_fakes);
}  // namespace
