#include <cstdio>

// The desktop host: for now it only reports its start-up.
int main() {
    std::printf("tessaly-host: starting\n");
    return 0;
}
