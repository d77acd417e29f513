#include <cstdio>

// The application shell takes over this entry once it exists.
int main() {
    std::printf("Kovalu  Ver.1.7.4\n");
    return 0;
}
