#include "plat/CStdMemAlloc.h"

#include <cstdlib>

void* CStdMemAlloc::Alloc(size_t size) { return std::malloc(size); }
void* CStdMemAlloc::Realloc(void* memory, size_t size) { return std::realloc(memory, size); }
void CStdMemAlloc::Free(void* memory) { std::free(memory); }
void* CStdMemAlloc::Expand(void* memory, size_t size) { return std::realloc(memory, size); }

void* CStdMemAlloc::Alloc(size_t size, const char*, int) { return Alloc(size); }
void* CStdMemAlloc::Realloc(void* memory, size_t size, const char*, int) { return Realloc(memory, size); }
void CStdMemAlloc::Free(void* memory, const char*, int) { Free(memory); }
void* CStdMemAlloc::Expand(void* memory, size_t size, const char*, int) { return Expand(memory, size); }

size_t CStdMemAlloc::GetSize(void*) { return 0; }
void CStdMemAlloc::PushAllocDbgInfo(const char*, int) {}
void CStdMemAlloc::PopAllocDbgInfo() {}
long CStdMemAlloc::CrtSetBreakAlloc(long) { return 0; }
int CStdMemAlloc::CrtSetReportMode(int, int) { return 0; }
int CStdMemAlloc::CrtIsValidHeapPointer(const void*) { return 1; }
int CStdMemAlloc::CrtCheckMemory() { return 1; }
int CStdMemAlloc::CrtSetDbgFlag(int) { return 0; }
void CStdMemAlloc::CrtMemCheckpoint(void*) {}
void CStdMemAlloc::DumpStats() {}
void* CStdMemAlloc::CrtSetReportFile(int, void*) { return nullptr; }
void* CStdMemAlloc::CrtSetReportHook(void*) { return nullptr; }
int CStdMemAlloc::CrtDbgReport(int, const char*, int, const char*, const char*) { return 0; }
int CStdMemAlloc::heapchk() { return 1; }
void CStdMemAlloc::PushPointer(void*) {}
void CStdMemAlloc::RemovePointer(void*) {}
