#include "app/seam_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/seam.h"
#include "gfx/gfx_services.h"

namespace {

// Every call through a table goes without a null check, so the program binds each entry.
TEST(Seams, EveryEntryOfEveryTableIsBound) {
    EXPECT_EQ(unbound_seam_entries(), std::vector<std::string>{});
}

TEST(Seams, AnEntryLeftNullIsNamedByItsTableAndPlace) {
    const seam_guard guard(gfx_calls);
    gfx_calls.set_ui_string = nullptr;
    const std::vector<std::string> unbound = unbound_seam_entries();
    EXPECT_NE(std::find(unbound.begin(), unbound.end(), "gfx_calls entry 2"), unbound.end());
}

}  // namespace
