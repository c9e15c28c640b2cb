#pragma once

#include "util/CUtlRBTree.h"

// A sorted key-value map on CUtlRBTree, ordered by a key less function. Insert always adds a node, so a
// key may appear more than once.
template <typename K, typename T, typename I = unsigned short>
class CUtlMap {
public:
    typedef K KeyType_t;
    typedef T ElemType_t;
    typedef I IndexType_t;
    typedef bool (*LessFunc_t)(const KeyType_t&, const KeyType_t&);

    struct Node_t {
        KeyType_t key;
        ElemType_t elem;
    };

    class CKeyLess {
    public:
        explicit CKeyLess(LessFunc_t lessFunc = nullptr) : m_LessFunc(lessFunc) {}
        bool operator()(const Node_t& left, const Node_t& right) const { return Less(left.key, right.key); }
        bool Less(const KeyType_t& left, const KeyType_t& right) const {
            assert(m_LessFunc && "map without a key less function");
            return m_LessFunc(left, right);
        }
        LessFunc_t m_LessFunc;
    };

    typedef CUtlRBTree<Node_t, I, CKeyLess> CTree;

    explicit CUtlMap(int nGrowSize = 0, int nInitSize = 0, LessFunc_t lessFunc = nullptr)
        : m_Tree(nGrowSize, nInitSize, CKeyLess(lessFunc)) {}
    explicit CUtlMap(LessFunc_t lessFunc) : m_Tree(CKeyLess(lessFunc)) {}

    void SetLessFunc(LessFunc_t lessFunc) { m_Tree.SetLessFunc(CKeyLess(lessFunc)); }

    static I InvalidIndex() { return CTree::InvalidIndex(); }
    bool IsValidIndex(I i) const { return m_Tree.IsValidIndex(i); }

    ElemType_t& Element(I i) { return m_Tree.Element(i).elem; }
    const ElemType_t& Element(I i) const { return m_Tree.Element(i).elem; }
    ElemType_t& operator[](I i) { return Element(i); }
    const ElemType_t& operator[](I i) const { return Element(i); }
    const KeyType_t& Key(I i) const { return m_Tree.Element(i).key; }

    int Count() const { return m_Tree.Count(); }
    int MaxElement() const { return m_Tree.MaxElement(); }
    int NumAllocated() const { return m_Tree.NumAllocated(); }

    // The node of a key, or the invalid index.
    I Find(const KeyType_t& key) const {
        const CKeyLess& less = m_Tree.LessFunc();
        return m_Tree.FindWith([&less, &key](const Node_t& node) {
            if (less.Less(key, node.key)) {
                return -1;
            }
            return less.Less(node.key, key) ? 1 : 0;
        });
    }

    // Always adds a node; returns its index, or the invalid index when the map is full.
    I Insert(const KeyType_t& key, const ElemType_t& insert) { return m_Tree.Insert(Node_t{key, insert}); }
    I Insert(const KeyType_t& key) { return m_Tree.Insert(Node_t{key, ElemType_t()}); }

    // Overwrites the value of the node that Find gives, else inserts.
    I InsertOrReplace(const KeyType_t& key, const ElemType_t& insert) {
        I i = Find(key);
        if (i != InvalidIndex()) {
            Element(i) = insert;
            return i;
        }
        return Insert(key, insert);
    }

    void RemoveAt(I i) { m_Tree.RemoveAt(i); }
    bool Remove(const KeyType_t& key) {
        I i = Find(key);
        if (i == InvalidIndex()) {
            return false;
        }
        RemoveAt(i);
        return true;
    }
    void RemoveAll() { m_Tree.RemoveAll(); }
    void Purge() { m_Tree.Purge(); }

    I FirstInorder() const { return m_Tree.FirstInorder(); }
    I NextInorder(I i) const { return m_Tree.NextInorder(i); }

    // The tree underneath, for link-level checks.
    const CTree& Tree() const { return m_Tree; }

private:
    CTree m_Tree;
};
