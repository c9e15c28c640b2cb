#pragma once

#include "plat/IMemAlloc.h"

// IMemAlloc over malloc, realloc and free.
class CStdMemAlloc : public IMemAlloc {
public:
    virtual ~CStdMemAlloc() = default;

    void* Alloc(size_t size) override;
    void* Realloc(void* memory, size_t size) override;
    void Free(void* memory) override;
    void* Expand(void* memory, size_t size) override;

    void* Alloc(size_t size, const char* fileName, int line) override;
    void* Realloc(void* memory, size_t size, const char* fileName, int line) override;
    void Free(void* memory, const char* fileName, int line) override;
    void* Expand(void* memory, size_t size, const char* fileName, int line) override;

    size_t GetSize(void* memory) override;
    void PushAllocDbgInfo(const char* fileName, int line) override;
    void PopAllocDbgInfo() override;
    long CrtSetBreakAlloc(long newBreakAlloc) override;
    int CrtSetReportMode(int reportType, int reportMode) override;
    int CrtIsValidHeapPointer(const void* memory) override;
    int CrtCheckMemory() override;
    int CrtSetDbgFlag(int newFlag) override;
    void CrtMemCheckpoint(void* state) override;
    void DumpStats() override;
    void* CrtSetReportFile(int reportType, void* file) override;
    void* CrtSetReportHook(void* hook) override;
    int CrtDbgReport(int reportType, const char* fileName, int line, const char* moduleName,
                     const char* format) override;
    int heapchk() override;
    void PushPointer(void* memory) override;
    void RemovePointer(void* memory) override;
};
