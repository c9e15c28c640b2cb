#pragma once

#include <cstddef>

// The allocator interface of the foundation. The debug operations exist for callers written against a
// debugging heap; the standard allocator answers them with neutral values.
class IMemAlloc {
public:
    virtual void* Alloc(size_t size) = 0;
    virtual void* Realloc(void* memory, size_t size) = 0;
    virtual void Free(void* memory) = 0;
    virtual void* Expand(void* memory, size_t size) = 0;

    // The same with the caller's file and line, which are not used.
    virtual void* Alloc(size_t size, const char* fileName, int line) = 0;
    virtual void* Realloc(void* memory, size_t size, const char* fileName, int line) = 0;
    virtual void Free(void* memory, const char* fileName, int line) = 0;
    virtual void* Expand(void* memory, size_t size, const char* fileName, int line) = 0;

    virtual size_t GetSize(void* memory) = 0;
    virtual void PushAllocDbgInfo(const char* fileName, int line) = 0;
    virtual void PopAllocDbgInfo() = 0;
    virtual long CrtSetBreakAlloc(long newBreakAlloc) = 0;
    virtual int CrtSetReportMode(int reportType, int reportMode) = 0;
    virtual int CrtIsValidHeapPointer(const void* memory) = 0;
    virtual int CrtCheckMemory() = 0;
    virtual int CrtSetDbgFlag(int newFlag) = 0;
    virtual void CrtMemCheckpoint(void* state) = 0;
    virtual void DumpStats() = 0;
    virtual void* CrtSetReportFile(int reportType, void* file) = 0;
    virtual void* CrtSetReportHook(void* hook) = 0;
    virtual int CrtDbgReport(int reportType, const char* fileName, int line, const char* moduleName,
                             const char* format) = 0;
    virtual int heapchk() = 0;
    virtual void PushPointer(void* memory) = 0;
    virtual void RemovePointer(void* memory) = 0;

protected:
    ~IMemAlloc() = default;
};
