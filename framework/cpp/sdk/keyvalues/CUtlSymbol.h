#pragma once

#include "util/CUtlRBTree.h"
#include "util/CUtlVector.h"

typedef unsigned short UtlSymId_t;

#define UTL_INVAL_SYMBOL ((UtlSymId_t)~0)

class CUtlSymbolTable;

// One symbol of the process-wide default table.
class CUtlSymbol {
public:
    CUtlSymbol() : m_Id(UTL_INVAL_SYMBOL) {}
    CUtlSymbol(UtlSymId_t id) : m_Id(id) {}
    // Stores the text in the default table.
    CUtlSymbol(const char* pStr);

    const char* String() const;
    bool IsValid() const { return m_Id != UTL_INVAL_SYMBOL; }

    bool operator==(CUtlSymbol other) const { return m_Id == other.m_Id; }
    bool operator!=(CUtlSymbol other) const { return m_Id != other.m_Id; }
    // True when the symbol is valid and its text equals pStr byte for byte.
    bool operator==(const char* pStr) const;

    operator UtlSymId_t() const { return m_Id; }

    // The default table (case-sensitive, 32 nodes at first), created when first needed.
    static CUtlSymbolTable* CurrTable();
    static void Initialize();
    // Clears the allow-static-table flag; nothing reads it.
    static void DisableStaticSymbolTable();

private:
    UtlSymId_t m_Id;
};

// Texts stored once each in a string pool, handed out as 16-bit symbols (the index of a tree node).
class CUtlSymbolTable {
public:
    CUtlSymbolTable(int growSize = 0, int initSize = 32, bool caseInsensitive = false);
    ~CUtlSymbolTable();
    // The tree refers back to this table, so a table never moves.
    CUtlSymbolTable(const CUtlSymbolTable&) = delete;
    CUtlSymbolTable& operator=(const CUtlSymbolTable&) = delete;

    // The symbol of the text, added when new; UTL_INVAL_SYMBOL for null or when the table is full.
    CUtlSymbol AddString(const char* pString);
    // The symbol of the text, or UTL_INVAL_SYMBOL.
    CUtlSymbol Find(const char* pString) const;
    // The stored text; "" for an invalid symbol.
    const char* String(CUtlSymbol id) const;
    void RemoveAll();

    static bool SymLess(const char* a, const char* b);
    static bool SymLessi(const char* a, const char* b);

private:
    // Orders pool offsets by the texts they start.
    struct PoolLess {
        const CUtlSymbolTable* m_pTable;
        bool operator()(const unsigned int& a, const unsigned int& b) const;
    };

    const char* PoolText(unsigned int offset) const { return m_Strings.Base() + offset; }
    bool Less(const char* a, const char* b) const { return m_bInsensitive ? SymLessi(a, b) : SymLess(a, b); }

    bool m_bInsensitive;
    CUtlRBTree<unsigned int, unsigned short, PoolLess> m_Lookup;
    CUtlVector<char> m_Strings;
};

// The file system's table of paths, path IDs and archive entry names (case-insensitive).
extern CUtlSymbolTable g_PathIDTable;
