#include "platform/huge_page_heap.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr const char* HUGE_PAGE_TUNABLE = "glibc.malloc.hugetlb";
constexpr const char* KERNEL_MODE_FILE = "/sys/kernel/mm/transparent_hugepage/enabled";

std::string file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments this process was started with, as the kernel keeps them.
std::vector<std::string> own_arguments() {
    const std::string text = file_text("/proc/self/cmdline");
    std::vector<std::string> arguments;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\0', start);
        arguments.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return arguments;
}

}  // namespace

bool huge_page_restart_wanted(const std::string& kernel_mode, const std::string& tunables) {
    return kernel_mode.find("[madvise]") != std::string::npos &&
           tunables.find(HUGE_PAGE_TUNABLE) == std::string::npos;
}

std::string tunables_with_huge_pages(const std::string& tunables) {
    // Blocks up to 32 MB (the allocator's largest threshold) come from the heap, whose pages a freed
    // block hands on to the next, instead of each from fresh mapped memory, zeroed again.
    const std::string setting = std::string(HUGE_PAGE_TUNABLE) + "=1:glibc.malloc.mmap_threshold=33554432";
    return tunables.empty() ? setting : tunables + ":" + setting;
}

void restart_with_huge_page_heap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers bring an allocator of their own, which the tunable does not reach.
    return;
#endif
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::string tunables = current ? current : "";
    if (!huge_page_restart_wanted(file_text(KERNEL_MODE_FILE), tunables)) return;
    std::vector<std::string> arguments = own_arguments();
    if (arguments.empty()) return;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The file itself, not the /proc link to it: the process takes its name from the path it runs,
    // and ps and top would show "exe".
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    if (setenv("GLIBC_TUNABLES", tunables_with_huge_pages(tunables).c_str(), 1) != 0) return;
    execv(program.c_str(), argv.data());
}
