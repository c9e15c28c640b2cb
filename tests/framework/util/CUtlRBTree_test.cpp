/*
 * Checks the tree against std::multiset as an oracle and against the red-black rules themselves.
 * TreeMatches compares the count, the root, the structure found by the recursive CheckSubtree, the
 * in-order sequence and the sentinel, and the randomized tests call it to find the first state
 * that went wrong. The typed tests run once with 16-bit and once with int indices, while the plain
 * ones pin numbers that depend on the index type. Tests with Tracked elements share its static
 * live count and therefore reset it first.
 */
#include "util/CUtlRBTree.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "Tracked.h"

namespace {

bool IntLess(const int& a, const int& b) {
    return a < b;
}
// Looks at the value alone and not at the stored address, so copies at different addresses compare
// as equal.
bool TrackedLess(const Tracked& a, const Tracked& b) {
    return a.value < b.value;
}

// Checks the red-black rules and the links below node i; returns the black height, or -1.
template <class Tree>
int CheckSubtree(const Tree& t, typename Tree::IndexType_t i, int* visited, std::string* why) {
    using I = typename Tree::IndexType_t;
    // A missing child counts as one black node. A black node without children therefore has height
    // 2.
    if (i == Tree::InvalidIndex()) {
        return 1;
    }
    // Comes before the links of the node are read, because a slot on the free list no longer holds
    // links of the tree.
    if (!t.IsValidIndex(i)) {
        *why = "link to a node not in use: " + std::to_string(i);
        return -1;
    }
    // The counter is shared by the whole recursion, which bounds it: in a tree that counts 3
    // nodes, the fourth visit ends the walk instead of following a cycle forever.
    if (++*visited > t.Count()) {
        *why = "more nodes reachable than counted (a cycle?)";
        return -1;
    }
    I children[2] = {t.LeftChild(i), t.RightChild(i)};
    for (I c : children) {
        // A missing child is exempt, since the sentinel's parent is the invalid index and cannot
        // lead back to this node.
        if (c != Tree::InvalidIndex() && t.Parent(c) != i) {
            *why = "parent link of " + std::to_string(c) + " does not lead back";
            return -1;
        }
        // The colour is asked of missing children too. This works because the sentinel is black.
        if (t.IsRed(i) && t.IsRed(c)) {
            *why = "red node with a red child at " + std::to_string(i);
            return -1;
        }
    }
    // Both sides are walked even when the left one fails, so the text left in why comes from the
    // last failure found.
    int left = CheckSubtree(t, children[0], visited, why);
    int right = CheckSubtree(t, children[1], visited, why);
    if (left < 0 || right < 0) {
        return -1;
    }
    if (left != right) {
        *why = "black heights differ below " + std::to_string(i);
        return -1;
    }
    // A black node with two red leaves shows the count: both leaves return 1 for their missing
    // children, and the node returns 2.
    return left + (t.IsBlack(i) ? 1 : 0);
}

template <class Tree, class Value>
testing::AssertionResult TreeMatches(const Tree& t, const std::multiset<Value>& oracle) {
    using I = typename Tree::IndexType_t;
    std::string why;
    // The count is compared first because CheckSubtree uses it as its bound against cycles.
    if (t.Count() != static_cast<int>(oracle.size())) {
        return testing::AssertionFailure() << "count " << t.Count() << " vs " << oracle.size();
    }
    I root = t.Root();
    if (root != Tree::InvalidIndex() && (!t.IsBlack(root) || t.Parent(root) != Tree::InvalidIndex())) {
        return testing::AssertionFailure() << "root is not a black node without parent";
    }
    int visited = 0;
    if (CheckSubtree(t, root, &visited, &why) < 0) {
        return testing::AssertionFailure() << why;
    }
    // Catches nodes that are still counted but have been cut off from the root, which the
    // recursion alone cannot see.
    if (visited != t.Count()) {
        return testing::AssertionFailure() << visited << " nodes reachable of " << t.Count();
    }
    auto expected = oracle.begin();
    // Runs only after the links have proved sound, since NextInorder follows them and might not
    // end on a damaged tree.
    for (I i = t.FirstInorder(); i != Tree::InvalidIndex(); i = t.NextInorder(i), ++expected) {
        // The end test must come first, because a walk longer than the oracle would otherwise
        // dereference the end iterator.
        if (expected == oracle.end() || !(t[i] == *expected)) {
            return testing::AssertionFailure() << "in-order walk differs at node " << i;
        }
    }
    if (expected != oracle.end()) {
        return testing::AssertionFailure() << "in-order walk ends early";
    }
    // The invalid index has links of its own, black and leading nowhere. Code that treats a
    // missing child as a node depends on them, so an insert or removal must leave them unchanged.
    const auto& sentinel = t.Links(Tree::InvalidIndex());
    if (sentinel.m_Left != Tree::InvalidIndex() || sentinel.m_Right != Tree::InvalidIndex() ||
        sentinel.m_Parent != Tree::InvalidIndex() || sentinel.m_Tag != Tree::BLACK) {
        return testing::AssertionFailure() << "the sentinel was written";
    }
    return testing::AssertionSuccess();
}

// Holds nothing; it exists so that the typed tests can be instantiated for both index types.
template <class I>
class CUtlRBTreeTest : public testing::Test {};
using IndexTypes = testing::Types<unsigned short, int>;
TYPED_TEST_SUITE(CUtlRBTreeTest, IndexTypes);

TYPED_TEST(CUtlRBTreeTest, RandomOperationsMatchAMultiset) {
    using Tree = CUtlRBTree<int, TypeParam>;
    Tree t(0, 0, IntLess);
    std::multiset<int> oracle;
    // The fixed seed makes a failure repeatable, so the operation number in the message can be
    // used to stop at the right step.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> value(0, 299);  // small range: many equal elements
    std::uniform_int_distribution<int> pick(0, 999);
    for (int op = 0; op < 6000; ++op) {
        int v = value(rng);
        int p = pick(rng);
        // Of 1000 draws, 520 insert, 300 remove, 178 only look up and 2 clear the tree. Inserts
        // outweigh removals so that the tree grows between clears, which come about once in 500
        // operations.
        if (p < 520) {
            TypeParam i = t.Insert(v);
            ASSERT_TRUE(t.IsValidIndex(i));
            ASSERT_EQ(t[i], v);
            oracle.insert(v);
        } else if (p < 820) {
            bool present = oracle.count(v) > 0;
            TypeParam i = t.Find(v);
            ASSERT_EQ(i != Tree::InvalidIndex(), present) << "find " << v;
            if (present) {
                ASSERT_EQ(t[i], v);
                // The parity of the draw chooses between removal by index and removal by value;
                // either one must take out a single element.
                if (p & 1) {
                    t.RemoveAt(i);
                } else {
                    ASSERT_TRUE(t.Remove(v));
                }
                // Erasing through an iterator removes one element. Erasing by value would remove
                // all equal ones and leave the oracle short.
                oracle.erase(oracle.find(v));
            } else {
                ASSERT_FALSE(t.Remove(v));
            }
        } else if (p < 998) {
            TypeParam i = t.Find(v);
            ASSERT_EQ(i != Tree::InvalidIndex(), oracle.count(v) > 0);
        } else {
            t.RemoveAll();
            oracle.clear();
        }
        ASSERT_TRUE(TreeMatches(t, oracle)) << "after operation " << op;
    }
    // Makes sure the run ends on a well-filled tree and not just after a clear, where the last
    // checks would prove little.
    ASSERT_GT(oracle.size(), 50u);
}

TYPED_TEST(CUtlRBTreeTest, ElementsWithNonTrivialMovesSurviveGrowthAndRemoval) {
    // The counter is static and shared with other tests, so it starts from zero here.
    Tracked::s_live = 0;
    {
        CUtlRBTree<Tracked, TypeParam> t(0, 0, TrackedLess);
        std::multiset<Tracked> oracle;
        std::mt19937 rng(7);
        for (int op = 0; op < 3000; ++op) {
            Tracked v(static_cast<int>(rng() % 500));
            if (rng() % 3 != 0) {
                t.Insert(v);
                oracle.insert(v);
            } else if (t.Remove(v)) {
                oracle.erase(oracle.find(v));
            }
        }
        ASSERT_TRUE(TreeMatches(t, oracle));
        CUtlRBTree<Tracked, TypeParam> copy(t);
        ASSERT_TRUE(TreeMatches(copy, oracle));
        for (auto i = t.FirstInorder(); i != t.InvalidIndex(); i = t.NextInorder(i)) {
            t[i].Check();
        }
        // The tree, its copy and the oracle hold one object per element, which makes three times
        // the oracle's size. A leak or a double destruction would shift the sum.
        EXPECT_EQ(Tracked::s_live, 2 * static_cast<int>(oracle.size()) + static_cast<int>(oracle.size()));
        oracle.clear();
        t.RemoveAll();
        // RemoveAll and Purge are both required to run the destructors, so one container takes
        // each way.
        copy.Purge();
        EXPECT_EQ(Tracked::s_live, 0);
        // Leaves one element, in a tree that was cleared before, for the destructor to clean up at
        // the end of the scope.
        t.Insert(Tracked(1));
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

TYPED_TEST(CUtlRBTreeTest, RemoveAllHandsOutSlotsInIndexOrder) {
    CUtlRBTree<int, TypeParam> t(0, 0, IntLess);
    for (int v : {50, 10, 40, 20, 30}) {
        t.Insert(v);
    }
    // The value 40 sits in slot 2. Freeing it first puts slot 2 at the front of the free list, so
    // RemoveAll has to rebuild the list to start at 0.
    t.RemoveAt(t.Find(40));
    t.RemoveAll();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Root(), t.InvalidIndex());
    EXPECT_EQ(t.FirstInorder(), t.InvalidIndex());
    // The free list runs 0..4 and then ends, so the next slots are fresh ones.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(static_cast<int>(t.Insert(n * 3)), n);
    }
    // Five slots were reused and three are fresh, which makes eight slots ever taken.
    EXPECT_EQ(t.MaxElement(), 8);
    std::multiset<int> oracle{0, 3, 6, 9, 12, 15, 18, 21};
    EXPECT_TRUE(TreeMatches(t, oracle));
    // A freed slot is the next one taken.
    TypeParam freed = t.Find(9);
    t.RemoveAt(freed);
    EXPECT_EQ(t.Insert(100), freed);
}

TYPED_TEST(CUtlRBTreeTest, IndexChecksRejectInvalidAndUnusedSlots) {
    CUtlRBTree<int, TypeParam> t(0, 0, IntLess);
    EXPECT_FALSE(t.IsValidIndex(t.InvalidIndex()));
    EXPECT_FALSE(t.IsValidIndex(0));
    TypeParam a = t.Insert(1);
    TypeParam b = t.Insert(2);
    EXPECT_TRUE(t.IsValidIndex(a));
    EXPECT_FALSE(t.IsValidIndex(static_cast<TypeParam>(5)));  // allocated, never taken
    t.RemoveAt(a);
    EXPECT_FALSE(t.IsValidIndex(a));
    EXPECT_TRUE(t.IsValidIndex(b));
    // The colour of the invalid index is defined, so callers may ask it of a missing child without
    // testing first.
    EXPECT_TRUE(t.IsBlack(t.InvalidIndex()));
}

TEST(CUtlRBTree, IndexTypesHaveTheirInvalidIndexAndFirstGrowth) {
    EXPECT_EQ((CUtlRBTree<int, unsigned short>::InvalidIndex()), 0xFFFF);
    EXPECT_EQ((CUtlRBTree<int, int>::InvalidIndex()), -1);
    // Node sizes: four 16-bit links and an int make 12 bytes, four int links and an int 20.
    CUtlRBTree<int32_t, unsigned short> small(0, 0, IntLess);
    small.Insert(1);
    // Both expected sizes fit 64 bytes of nodes, rounded up: 64 / 12 gives 6, and 64 / 20 below
    // gives 4.
    EXPECT_EQ(small.NumAllocated(), 6);
    CUtlRBTree<int32_t, int> wide(0, 0, IntLess);
    wide.Insert(1);
    EXPECT_EQ(wide.NumAllocated(), 4);
}

TEST(CUtlRBTree, AFullSixteenBitTreeRefusesTheInsert) {
    CUtlRBTree<int, unsigned short> t(0, 0, IntLess);
    // Indices 0 to 65534 make 65535 usable slots, because 0xFFFF is reserved as the invalid index.
    for (int i = 0; i < 65535; ++i) {
        ASSERT_NE(t.Insert(i), t.InvalidIndex()) << i;
    }
    EXPECT_EQ(t.Count(), 65535);
    // The refusal is reported through the returned index, and the count and the content must stay
    // as they were.
    EXPECT_EQ(t.Insert(70000), t.InvalidIndex());
    EXPECT_EQ(t.Count(), 65535);
    EXPECT_EQ(t.Find(70000), t.InvalidIndex());
    unsigned short freed = t.Find(123);
    t.RemoveAt(freed);
    // A full tree is not stuck: one removal frees a slot, and the next insert takes just that one.
    EXPECT_EQ(t.Insert(70000), freed);
    EXPECT_EQ(t[t.Find(70000)], 70000);
    EXPECT_EQ(t[t.FirstInorder()], 0);
}

}  // namespace
