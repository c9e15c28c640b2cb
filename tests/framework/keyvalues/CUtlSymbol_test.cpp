#include "keyvalues/CUtlSymbol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyvalues/CKeyValuesSystem.h"

TEST(UtlSymbolTable, CaseInsensitiveTableKeepsTheFirstSpelling) {
    CUtlSymbolTable table(0, 32, true);
    CUtlSymbol game = table.AddString("Game");
    EXPECT_EQ(table.AddString("GAME"), game);
    EXPECT_EQ(table.Find("game"), game);
    EXPECT_STREQ(table.String(game), "Game");
    EXPECT_NE(table.AddString("Gamedir"), game);
}

TEST(UtlSymbolTable, CaseSensitiveTableTellsSpellingsApart) {
    CUtlSymbolTable table(0, 32, false);
    CUtlSymbol a = table.AddString("Game");
    CUtlSymbol b = table.AddString("GAME");
    EXPECT_NE(a, b);
    EXPECT_STREQ(table.String(a), "Game");
    EXPECT_STREQ(table.String(b), "GAME");
    EXPECT_EQ(table.Find("game"), CUtlSymbol(UTL_INVAL_SYMBOL));
}

TEST(UtlSymbolTable, InvalidSymbols) {
    CUtlSymbolTable table;
    EXPECT_EQ(UtlSymId_t(table.AddString(nullptr)), 0xFFFF);
    EXPECT_EQ(UtlSymId_t(table.Find("unknown")), 0xFFFF);
    EXPECT_EQ(UtlSymId_t(table.Find(nullptr)), 0xFFFF);
    EXPECT_STREQ(table.String(CUtlSymbol(UTL_INVAL_SYMBOL)), "");
    EXPECT_STREQ(table.String(CUtlSymbol(UtlSymId_t(5))), "");  // never handed out
}

TEST(UtlSymbolTable, RoundTripsManyTextsAcrossPoolGrowth) {
    CUtlSymbolTable table(0, 4, false);
    std::vector<CUtlSymbol> symbols;
    for (int i = 0; i < 3000; ++i) {
        symbols.push_back(table.AddString(("path/" + std::to_string(i) + "/\xE4\xB8\xAD").c_str()));
    }
    table.AddString("");
    for (int i = 0; i < 3000; ++i) {
        std::string text = "path/" + std::to_string(i) + "/\xE4\xB8\xAD";
        ASSERT_EQ(table.String(symbols[i]), text);
        ASSERT_EQ(table.Find(text.c_str()), symbols[i]);
        ASSERT_EQ(table.AddString(text.c_str()), symbols[i]);
    }
    EXPECT_STREQ(table.String(table.Find("")), "");
    EXPECT_TRUE(table.Find("").IsValid());
}

TEST(UtlSymbolTable, RemoveAllStartsOver) {
    CUtlSymbolTable table;
    table.AddString("a");
    table.AddString("b");
    table.RemoveAll();
    EXPECT_FALSE(table.Find("a").IsValid());
    CUtlSymbol c = table.AddString("c");
    EXPECT_EQ(UtlSymId_t(c), 0);
    EXPECT_STREQ(table.String(c), "c");
}

TEST(UtlSymbolTable, FullTableRefusesNewTexts) {
    CUtlSymbolTable table;
    for (int i = 0; i < 65535; ++i) {
        ASSERT_TRUE(table.AddString(std::to_string(i).c_str()).IsValid()) << i;
    }
    EXPECT_FALSE(table.AddString("one more").IsValid());
    EXPECT_FALSE(table.Find("one more").IsValid());
    EXPECT_STREQ(table.String(table.Find("65534")), "65534");
}

TEST(UtlSymbol, DefaultTable) {
    CUtlSymbol a("utl-symbol-test");
    CUtlSymbol b("utl-symbol-test");
    CUtlSymbol c("UTL-SYMBOL-TEST");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_STREQ(a.String(), "utl-symbol-test");
    EXPECT_TRUE(a == "utl-symbol-test");
    EXPECT_FALSE(a == "UTL-SYMBOL-TEST");
    EXPECT_FALSE(a == nullptr);
    EXPECT_FALSE(CUtlSymbol() == "");
    EXPECT_EQ(CUtlSymbol::CurrTable()->Find("utl-symbol-test"), a);
}

TEST(KeyValuesSystem, BlocksOfTheLargestRegisteredSize) {
    {
        CKeyValuesSystem kv;
        EXPECT_EQ(kv.AllocKeyValuesMemory(48), nullptr);  // blocks of 40 bytes
        void* p = kv.AllocKeyValuesMemory(40);
        EXPECT_NE(p, nullptr);
        kv.FreeKeyValuesMemory(p);
    }
    CKeyValuesSystem kv;
    kv.RegisterSizeofKeyValues(48);
    kv.RegisterSizeofKeyValues(20);  // never lowers
    void* p = kv.AllocKeyValuesMemory(48);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(kv.AllocKeyValuesMemory(49), nullptr);
    kv.FreeKeyValuesMemory(p);

    UtlSymId_t name = kv.GetSymbolForString("Name");
    EXPECT_EQ(kv.GetSymbolForString("Name"), name);
    EXPECT_NE(kv.GetSymbolForString("name"), name);
    EXPECT_STREQ(kv.GetStringForSymbol(name), "Name");
    EXPECT_STREQ(kv.GetStringForSymbol(UTL_INVAL_SYMBOL), "");
    EXPECT_EQ(KeyValuesSystem(), KeyValuesSystem());
}
