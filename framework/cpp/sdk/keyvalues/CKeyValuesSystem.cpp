#include "keyvalues/CKeyValuesSystem.h"

namespace {

constexpr int DEFAULT_KEYVALUES_SIZE = 40;
constexpr int BLOCKS_PER_BLOB = 1024;

}  // namespace

IKeyValuesSystem* KeyValuesSystem() {
    static CKeyValuesSystem s_KeyValuesSystem;
    return &s_KeyValuesSystem;
}

CKeyValuesSystem::CKeyValuesSystem()
    : m_iPoolBlockSize(0), m_SymbolTable(0, 1024, false), m_iMaxKeyValuesSize(DEFAULT_KEYVALUES_SIZE) {}

CKeyValuesSystem::~CKeyValuesSystem() {}

void CKeyValuesSystem::RegisterSizeofKeyValues(int size) {
    if (size > m_iMaxKeyValuesSize) {
        m_iMaxKeyValuesSize = size;
    }
}

void* CKeyValuesSystem::AllocKeyValuesMemory(int size) {
    if (!m_pMemPool) {
        m_iPoolBlockSize = m_iMaxKeyValuesSize;
        m_pMemPool.reset(new CMemoryPool(m_iPoolBlockSize, BLOCKS_PER_BLOB, "CKeyValuesSystem", 1));
    }
    // The pool may round its blocks up; the limit is the size it was made for.
    if (size < 0 || size > m_iPoolBlockSize) {
        return nullptr;
    }
    return m_pMemPool->Alloc(size_t(size));
}

void CKeyValuesSystem::FreeKeyValuesMemory(void* pMem) {
    if (m_pMemPool) {
        m_pMemPool->Free(pMem);
    }
}

UtlSymId_t CKeyValuesSystem::GetSymbolForString(const char* name) {
    return m_SymbolTable.AddString(name);
}

const char* CKeyValuesSystem::GetStringForSymbol(UtlSymId_t symbol) {
    return m_SymbolTable.String(symbol);
}
