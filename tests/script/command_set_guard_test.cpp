/*
 * Checks that report_stopped_set writes one line to stderr naming the stopped command set. The
 * line carries the reason from the handed-over exception_ptr when it holds a std::exception, and
 * is the bare line when it holds some other thrown value or is null.
 */
#include "script/command_set_guard.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace {

struct stopped_case {
    const char* what;
    std::exception_ptr failure;
    const char* line;
};

// The failure is handed over, so the report may come after its catch block has ended.
TEST(StoppedSetReport, NamesTheSetAndTheReasonItIsGiven) {
    const stopped_case cases[] = {
        {"an exception with a reason", std::make_exception_ptr(std::runtime_error("no such site")),
         "Command set TOUR stopped: no such site\n"},
        {"a reason of unprintable bytes, cleaned",
         std::make_exception_ptr(std::runtime_error("bad\x01 byte")), nullptr},
        {"something thrown that is no exception", std::make_exception_ptr(7), "Command set TOUR stopped\n"},
        {"no failure at all", nullptr, "Command set TOUR stopped\n"},
    };
    for (const stopped_case& c : cases) {
        testing::internal::CaptureStderr();
        report_stopped_set("TOUR", c.failure);
        const std::string printed = testing::internal::GetCapturedStderr();
        // A null expected line marks the unprintable-bytes case: only the absence of the control
        // byte is checked there, not the exact cleaned text.
        if (c.line)
            EXPECT_EQ(printed, c.line) << c.what;
        else
            EXPECT_EQ(printed.find('\x01'), std::string::npos) << c.what << ": " << printed;
    }
}

}  // namespace
