#include "app/application.h"

int main(int argc, char** argv) { return kovalu_main(argc, argv); }

// In a sanitizer build: the session-bus library, which the window system brings in, keeps a buffer
// until the process ends and nothing can free it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
