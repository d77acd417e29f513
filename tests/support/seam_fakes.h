#pragma once
// Recording fakes go in through the seams only. A test binary names the function that puts its fakes
// into the tables; before each test the tables are saved and the fakes put in, after it the tables are
// restored, so no test sees another's fakes and the library's own bindings stay as they are.
#include <gtest/gtest.h>

#include <optional>

#include "core/seam.h"
#include "gfx/gfx_services.h"

struct all_seams_guard {
    seam_guard<gfx_services> gfx{gfx_calls};
};

class fakes_around_each_test : public testing::EmptyTestEventListener {
  public:
    explicit fakes_around_each_test(void (*install)()) : install_(install) {}
    void OnTestStart(const testing::TestInfo&) override {
        saved_.emplace();
        install_();
    }
    void OnTestEnd(const testing::TestInfo&) override { saved_.reset(); }

  private:
    void (*install_)();
    std::optional<all_seams_guard> saved_;
};

// For a namespace-scope initialiser of the fakes' file: `const bool x = install_around_each_test(f);`.
inline bool install_around_each_test(void (*install)()) {
    testing::UnitTest::GetInstance()->listeners().Append(new fakes_around_each_test(install));
    return true;
}
