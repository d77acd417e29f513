/*
 * Checks the two helpers behind a restart with glibc's huge-page malloc tunable. A restart is
 * wanted only when the kernel mode string has madvise in brackets and the tunables hold no
 * glibc.malloc.hugetlb setting of any value. The built tunables string keeps the entries already
 * there first.
 */
#include <gtest/gtest.h>

#include "platform/huge_page_heap.h"

namespace {

TEST(HugePageHeap, RestartsOnlyWhereTheKernelWaitsToBeAskedAndNothingChoseAlready) {
    struct case_ {
        const char* kernel_mode;
        const char* tunables;
        bool wanted;
    };
    const case_ cases[] = {
        {"always [madvise] never\n", "", true},
        {"always [madvise] never\n", "glibc.malloc.arena_max=2", true},
        {"always [madvise] never\n", "glibc.malloc.hugetlb=1", false},
        {"always [madvise] never\n", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", false},
        {"[always] madvise never\n", "", false},
        {"always madvise [never]\n", "", false},
        {"", "", false},  // no such switch: a kernel without huge pages
    };
    for (const case_& c : cases)
        EXPECT_EQ(huge_page_restart_wanted(c.kernel_mode, c.tunables), c.wanted)
            << c.kernel_mode << " / " << c.tunables;
}

TEST(HugePageHeap, TheSettingIsAddedAfterTheTunablesAlreadyThere) {
    const std::string added = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432";
    EXPECT_EQ(tunables_with_huge_pages(""), added);
    // An existing list gets a colon before the added pair, so the old and new entries form one
    // colon-separated string.
    EXPECT_EQ(tunables_with_huge_pages("glibc.malloc.arena_max=2"), "glibc.malloc.arena_max=2:" + added);
    // The restart then finds it and does not run again.
    EXPECT_FALSE(huge_page_restart_wanted("always [madvise] never", tunables_with_huge_pages("")));
}

}  // namespace
