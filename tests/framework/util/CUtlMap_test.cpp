/*
 * Exercises the map through its index interface: inserts return a slot index, lookups return a
 * slot index or the invalid one, and walks follow the less function passed to the constructor. The
 * tests build their own maps, so no state passes from one to another. KeysInOrder turns a walk
 * into a plain vector, which lets one comparison cover both the order and the content.
 */
#include "util/CUtlMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vesk/id_LessFunc.h"

namespace {

template <class Map>
std::vector<typename Map::KeyType_t> KeysInOrder(const Map& m) {
    std::vector<typename Map::KeyType_t> keys;
    for (auto i = m.FirstInorder(); i != m.InvalidIndex(); i = m.NextInorder(i)) {
        keys.push_back(m.Key(i));
    }
    return keys;
}

TEST(CUtlMap, DefaultsToSixteenBitIndices) {
    CUtlMap<int, int> m(Vesk::id_LessFunc);
    static_assert(std::is_same<CUtlMap<int, int>::IndexType_t, unsigned short>::value, "16-bit default");
    // With 16-bit indices the invalid index is 0xFFFF, and a lookup must give it even before the
    // first insert has allocated anything.
    EXPECT_EQ(m.Find(1), 0xFFFF);
    EXPECT_EQ(m.FirstInorder(), m.InvalidIndex());
    m.Insert(1, 10);
    EXPECT_EQ(m.NumAllocated(), 4);  // 8 bytes of links and 8 of key and value
}

TEST(CUtlMap, InsertAddsAndInsertOrReplaceOverwrites) {
    CUtlMap<int, int> m(0, 0, Vesk::id_LessFunc);
    unsigned short a = m.Insert(7, 1);
    unsigned short b = m.Insert(7, 2);
    // Insert does not look for an equal key, so the two sevens occupy separate slots.
    EXPECT_NE(a, b);
    EXPECT_EQ(m.Count(), 2);

    CUtlMap<int, int> r(Vesk::id_LessFunc);
    unsigned short first = r.InsertOrReplace(7, 1);
    // Overwriting keeps the slot, so an index held by a caller still leads to the key afterwards.
    EXPECT_EQ(r.InsertOrReplace(7, 2), first);
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r[r.Find(7)], 2);
    EXPECT_EQ(r.Element(first), 2);
}

TEST(CUtlMap, RemoveAllReusesSlotZero) {
    CUtlMap<int, int> m(Vesk::id_LessFunc);
    for (int k : {5, 3, 8}) {
        m.Insert(k, k * 10);
    }
    EXPECT_TRUE(m.Remove(3));
    EXPECT_FALSE(m.Remove(3));
    m.RemoveAt(m.Find(8));
    EXPECT_EQ(KeysInOrder(m), (std::vector<int>{5}));
    m.RemoveAll();
    EXPECT_EQ(m.Count(), 0);
    // The keys 5, 3 and 8 took slots 0, 1 and 2, and slot 2 was freed last. Without RemoveAll
    // resetting the free list, the next insert would get 2, not 0.
    EXPECT_EQ(m.Insert(42, 1), 0);
}

TEST(CUtlMap, WalksInTheOrderOfItsLessFunction) {
    CUtlMap<int, std::string> signedKeys(Vesk::id_LessFunc);
    for (int k : {3, -7, 12, 0, -1}) {
        signedKeys.Insert(k, std::to_string(k));
    }
    EXPECT_EQ(KeysInOrder(signedKeys), (std::vector<int>{-7, -1, 0, 3, 12}));
    EXPECT_EQ(signedKeys[signedKeys.Find(-7)], "-7");

    // The third template argument makes the index type int, which is why a missed lookup below
    // gives -1 and not 0xFFFF.
    CUtlMap<unsigned int, int, int> unsignedKeys(Vesk::id_LessFunc);
    for (unsigned int k : {0xFFFFFFFFu, 1u, 0x80000000u}) {
        unsignedKeys.Insert(k, 0);
    }
    // A signed comparison would put 0x80000000 first and 1 last, so this order shows that the keys
    // compare as unsigned.
    EXPECT_EQ(KeysInOrder(unsignedKeys), (std::vector<unsigned int>{1u, 0x80000000u, 0xFFFFFFFFu}));
    EXPECT_EQ(unsignedKeys.Find(2u), -1);

    // Texts compare byte by byte as unsigned values: UTF-8 lead bytes sort after ASCII.
    CUtlMap<std::string, int> texts(Vesk::id_LessFunc);
    for (const char* k : {"\xE4\xB8\xAD", "b", "ab", "a", "", "B"}) {
        texts.Insert(k, 1);
    }
    EXPECT_EQ(KeysInOrder(texts), (std::vector<std::string>{"", "B", "a", "ab", "b", "\xE4\xB8\xAD"}));
    EXPECT_NE(texts.Find("ab"), texts.InvalidIndex());
    // The stored "ab" is a prefix of this key. A comparison that stopped at the shorter length
    // would report a false match.
    EXPECT_EQ(texts.Find("abc"), texts.InvalidIndex());
}

TEST(CUtlMap, CopiesAreIndependent) {
    CUtlMap<std::string, std::string> m(Vesk::id_LessFunc);
    m.Insert("key one that is long enough for the heap", "value one that is long enough for the heap");
    CUtlMap<std::string, std::string> copy(m);
    // The texts are on the heap, so a copy that shared storage with the original would read freed
    // memory below.
    m.RemoveAll();
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Element(copy.Find("key one that is long enough for the heap")),
              "value one that is long enough for the heap");
}

}  // namespace
