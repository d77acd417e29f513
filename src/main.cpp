#include "app/application.h"
#include "platform/huge_page_heap.h"

int main(int argc, char** argv) {
    restart_with_huge_page_heap();
    return kovalu_main(argc, argv);
}

// In a sanitizer build: the session-bus library, which the window system brings in, keeps a buffer
// until the process ends and nothing can free it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
