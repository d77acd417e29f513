#pragma once
// Recording fakes for the services above gfx that the GL set-up calls.
#include <string>
#include <vector>

struct recorded_gl_services {
    std::vector<std::string> calls;  // in order; loading messages as "message KEY"
};

extern recorded_gl_services gl_services_seen;
