#pragma once
// Start-up fills hundreds of megabytes of fresh heap (catalogues, the GL driver's texture storage);
// on a kernel that gives huge pages only on request, the C library's allocator asks for them when its
// tunable says so, and a start then takes a tenth of the page faults. The tunables are read once, when
// the process begins, so the program starts itself again with them.
#include <string>

// True when the kernel's huge-page mode (the text of its "enabled" switch, the mode in brackets) gives
// them only on request and the tunables the process began with ("" when unset) do not already choose
// for the allocator's huge pages, either way.
bool huge_page_restart_wanted(const std::string& kernel_mode, const std::string& tunables);
// The tunables with the allocator's huge pages switched on and its blocks up to 32 MB kept in its
// heap, after those already there.
std::string tunables_with_huge_pages(const std::string& tunables);

// Runs this program again from its start, same arguments, with the allocator's huge pages, when
// huge_page_restart_wanted holds; returns only when it does not, or when the restart fails. Call it
// first thing in main, before any thread or file is opened.
void restart_with_huge_page_heap();
