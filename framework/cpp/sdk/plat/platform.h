#pragma once

#include <cstddef>

// Seconds since the whole second of the first call, with microseconds; the first call returns only the
// fraction of that second. Monotonic, so setting the system clock does not make it jump.
double Plat_FloatTime();
// Whole seconds on the same clock with a base of its own (seconds, not milliseconds).
unsigned int Plat_MSTime();

typedef void (*Plat_AllocErrorFn)(size_t size);
// Does nothing; the initial allocation error function.
void Plat_DefaultAllocErrorFn(size_t size);
void Plat_SetAllocErrorFn(Plat_AllocErrorFn fn);
// The C library's allocation; on failure the error function gets the size and null is returned.
void* Plat_Alloc(size_t size);
void* Plat_Realloc(void* memory, size_t size);
void Plat_Free(void* memory);

void Plat_SetThreadName(unsigned long threadId, const char* name);
int vtune();
