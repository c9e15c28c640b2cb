#include "keyvalues/CUtlSymbol.h"

#include <cstring>

#include "strings/strtools.h"

CUtlSymbolTable g_PathIDTable(0, 32, true);

namespace {

CUtlSymbolTable* s_pSymbolTable = nullptr;
bool s_bAllowStaticSymbolTable = true;

// Deletes the default table at process exit.
class CCleanupUtlSymbolTable {
public:
    ~CCleanupUtlSymbolTable() {
        delete s_pSymbolTable;
        s_pSymbolTable = nullptr;
    }
} s_CleanupSymbolTable;

}  // namespace

void CUtlSymbol::Initialize() {
    if (!s_pSymbolTable) {
        s_pSymbolTable = new CUtlSymbolTable(0, 32, false);
    }
}

CUtlSymbolTable* CUtlSymbol::CurrTable() {
    Initialize();
    return s_pSymbolTable;
}

void CUtlSymbol::DisableStaticSymbolTable() {
    s_bAllowStaticSymbolTable = false;
}

CUtlSymbol::CUtlSymbol(const char* pStr) : m_Id(CurrTable()->AddString(pStr)) {}

const char* CUtlSymbol::String() const {
    return CurrTable()->String(*this);
}

bool CUtlSymbol::operator==(const char* pStr) const {
    return IsValid() && pStr && std::strcmp(pStr, String()) == 0;
}

bool CUtlSymbolTable::SymLess(const char* a, const char* b) {
    return std::strcmp(a, b) < 0;
}

bool CUtlSymbolTable::SymLessi(const char* a, const char* b) {
    return Q_stricmp(a, b) < 0;
}

bool CUtlSymbolTable::PoolLess::operator()(const unsigned int& a, const unsigned int& b) const {
    return m_pTable->Less(m_pTable->PoolText(a), m_pTable->PoolText(b));
}

CUtlSymbolTable::CUtlSymbolTable(int growSize, int initSize, bool caseInsensitive)
    : m_bInsensitive(caseInsensitive), m_Lookup(growSize, initSize, PoolLess{this}), m_Strings(256) {}

CUtlSymbolTable::~CUtlSymbolTable() {}

CUtlSymbol CUtlSymbolTable::Find(const char* pString) const {
    if (!pString) {
        return CUtlSymbol();
    }
    UtlSymId_t id = m_Lookup.FindWith([this, pString](const unsigned int& offset) {
        const char* pStored = PoolText(offset);
        if (Less(pString, pStored)) {
            return -1;
        }
        return Less(pStored, pString) ? 1 : 0;
    });
    return CUtlSymbol(id);
}

CUtlSymbol CUtlSymbolTable::AddString(const char* pString) {
    if (!pString) {
        return CUtlSymbol();
    }
    CUtlSymbol id = Find(pString);
    if (id.IsValid()) {
        return id;
    }
    int len = int(std::strlen(pString)) + 1;
    int offset = m_Strings.Count();
    if (m_Strings.GrowVector(len) < 0) {
        return CUtlSymbol();
    }
    std::memcpy(m_Strings.Base() + offset, pString, size_t(len));
    UtlSymId_t node = m_Lookup.Insert(static_cast<unsigned int>(offset));
    if (node == UTL_INVAL_SYMBOL) {
        // The tree is full: take the text back out of the pool.
        m_Strings.RemoveMultiple(offset, len);
    }
    return CUtlSymbol(node);
}

const char* CUtlSymbolTable::String(CUtlSymbol id) const {
    if (!m_Lookup.IsValidIndex(id)) {
        return "";
    }
    return PoolText(m_Lookup.Element(id));
}

void CUtlSymbolTable::RemoveAll() {
    m_Lookup.RemoveAll();
    m_Strings.RemoveAll();
}
