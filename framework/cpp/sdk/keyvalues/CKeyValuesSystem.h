#pragma once

#include <memory>

#include "keyvalues/CUtlSymbol.h"
#include "util/CMemoryPool.h"

// Support of a key-values store: fixed-size memory blocks and key names as symbols.
class IKeyValuesSystem {
public:
    virtual void RegisterSizeofKeyValues(int size) = 0;
    virtual void* AllocKeyValuesMemory(int size) = 0;
    virtual void FreeKeyValuesMemory(void* pMem) = 0;
    virtual UtlSymId_t GetSymbolForString(const char* name) = 0;
    virtual const char* GetStringForSymbol(UtlSymId_t symbol) = 0;

protected:
    virtual ~IKeyValuesSystem() {}
};

class CKeyValuesSystem : public IKeyValuesSystem {
public:
    CKeyValuesSystem();
    ~CKeyValuesSystem() override;

    // Raises the largest registered size; it counts only before the first allocation makes the pool.
    void RegisterSizeofKeyValues(int size) override;
    // A block of the largest registered size; null when size is larger.
    void* AllocKeyValuesMemory(int size) override;
    void FreeKeyValuesMemory(void* pMem) override;
    UtlSymId_t GetSymbolForString(const char* name) override;
    const char* GetStringForSymbol(UtlSymId_t symbol) override;

private:
    std::unique_ptr<CMemoryPool> m_pMemPool;
    int m_iPoolBlockSize;
    CUtlSymbolTable m_SymbolTable;
    int m_iMaxKeyValuesSize;
};

// The process-wide key-values system.
IKeyValuesSystem* KeyValuesSystem();
