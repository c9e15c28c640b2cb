#include "plat/platform.h"

#include <cstdlib>
#include <ctime>

namespace {

struct timespec MonotonicNow() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts;
}

Plat_AllocErrorFn g_AllocErrorFn = Plat_DefaultAllocErrorFn;

}  // namespace

double Plat_FloatTime() {
    static const time_t s_Base = MonotonicNow().tv_sec;
    struct timespec now = MonotonicNow();
    return static_cast<double>(now.tv_sec - s_Base) + static_cast<double>(now.tv_nsec / 1000) / 1000000.0;
}

unsigned int Plat_MSTime() {
    static const time_t s_Base = MonotonicNow().tv_sec;
    return static_cast<unsigned int>(MonotonicNow().tv_sec - s_Base);
}

void Plat_DefaultAllocErrorFn(size_t /*size*/) {}

void Plat_SetAllocErrorFn(Plat_AllocErrorFn fn) { g_AllocErrorFn = fn ? fn : Plat_DefaultAllocErrorFn; }

void* Plat_Alloc(size_t size) {
    void* memory = std::malloc(size);
    if (!memory && size > 0) {
        g_AllocErrorFn(size);
    }
    return memory;
}

void* Plat_Realloc(void* memory, size_t size) {
    void* grown = std::realloc(memory, size);
    if (!grown && size > 0) {
        g_AllocErrorFn(size);
    }
    return grown;
}

void Plat_Free(void* memory) { std::free(memory); }

void Plat_SetThreadName(unsigned long /*threadId*/, const char* /*name*/) {}

int vtune() { return 0; }
