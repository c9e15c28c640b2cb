#pragma once

#include <functional>
#include <limits>

#include "util/CUtlMemory.h"

// Links of one tree node; colour tag 0 red, 1 black. A free node's left link points to itself and its
// right link to the next free node.
template <class I>
struct UtlRBTreeLinks_t {
    I m_Left;
    I m_Right;
    I m_Parent;
    I m_Tag;
};

template <class T, class I>
struct UtlRBTreeNode_t : public UtlRBTreeLinks_t<I> {
    T m_Data;
};

// A red-black tree whose nodes live in one array and link by index. I is unsigned short (invalid index
// 0xFFFF, at most 65,535 nodes) or int (invalid index -1). Equal elements are allowed and go right.
template <class T, class I = unsigned short, typename L = bool (*)(const T&, const T&)>
class CUtlRBTree {
public:
    static_assert(std::is_integral<I>::value, "node indices are integers");

    typedef T ElemType_t;
    typedef I IndexType_t;
    typedef L LessFunc_t;
    typedef UtlRBTreeLinks_t<I> Links_t;
    typedef UtlRBTreeNode_t<T, I> Node_t;

    enum NodeColor_t { RED = 0, BLACK = 1 };

    explicit CUtlRBTree(int nGrowSize = 0, int nInitSize = 0, const LessFunc_t& lessFunc = LessFunc_t())
        : m_LessFunc(lessFunc),
          m_Elements(nGrowSize, nInitSize),
          m_Root(InvalidIndex()),
          m_NumElements(0),
          m_LastAlloc(0),
          m_FirstFree(InvalidIndex()),
          m_pElements(m_Elements.Base()) {}

    explicit CUtlRBTree(const LessFunc_t& lessFunc) : CUtlRBTree(0, 0, lessFunc) {}

    CUtlRBTree(const CUtlRBTree& other) : CUtlRBTree(0, 0, other.m_LessFunc) { CopyFrom(other); }

    CUtlRBTree(CUtlRBTree&& other) noexcept : CUtlRBTree(0, 0, other.m_LessFunc) { TakeFrom(other); }

    CUtlRBTree& operator=(const CUtlRBTree& other) {
        if (this != &other) {
            m_LessFunc = other.m_LessFunc;
            CopyFrom(other);
        }
        return *this;
    }

    CUtlRBTree& operator=(CUtlRBTree&& other) noexcept {
        if (this != &other) {
            m_LessFunc = other.m_LessFunc;
            TakeFrom(other);
        }
        return *this;
    }

    ~CUtlRBTree() { Purge(); }

    static I InvalidIndex() { return static_cast<I>(-1); }
    // Most nodes an index type can address: every value but the invalid one.
    static int MaxNodes() { return static_cast<int>(std::numeric_limits<I>::max()); }

    void SetLessFunc(const LessFunc_t& lessFunc) { m_LessFunc = lessFunc; }
    const LessFunc_t& LessFunc() const { return m_LessFunc; }

    T& Element(I i) {
        assert(IsValidIndex(i));
        return m_Elements[i].m_Data;
    }
    const T& Element(I i) const {
        assert(IsValidIndex(i));
        return m_Elements[i].m_Data;
    }
    T& operator[](I i) { return Element(i); }
    const T& operator[](I i) const { return Element(i); }

    int Count() const { return static_cast<int>(m_NumElements); }
    // Number of node slots ever taken from the memory.
    int MaxElement() const { return static_cast<int>(m_LastAlloc); }
    int NumAllocated() const { return m_Elements.NumAllocated(); }

    I Root() const { return m_Root; }
    I Parent(I i) const { return Links(i).m_Parent; }
    I LeftChild(I i) const { return Links(i).m_Left; }
    I RightChild(I i) const { return Links(i).m_Right; }
    bool IsRoot(I i) const { return i == m_Root; }
    bool IsLeaf(I i) const { return LeftChild(i) == InvalidIndex() && RightChild(i) == InvalidIndex(); }
    bool IsLeftChild(I i) const { return LeftChild(Parent(i)) == i; }
    bool IsRightChild(I i) const { return RightChild(Parent(i)) == i; }
    bool IsRed(I i) const { return Links(i).m_Tag == RED; }
    bool IsBlack(I i) const { return Links(i).m_Tag == BLACK; }

    // The node in use at i; false for the invalid index and for slots never taken.
    bool IsValidIndex(I i) const {
        if (!InRange(i)) {
            return false;
        }
        return m_Elements[static_cast<int>(i)].m_Left != i;
    }

    // Links of a node; the invalid index reads the shared black sentinel.
    const Links_t& Links(I i) const {
        if (i == InvalidIndex()) {
            return s_Sentinel;
        }
        assert(InRange(i));
        return m_Elements[static_cast<int>(i)];
    }

    // Inserts a copy; returns its node, or the invalid index when the index type or the memory is full.
    I Insert(const T& insert) { return InsertImpl(insert); }
    I Insert(T&& insert) { return InsertImpl(std::move(insert)); }

    // A node whose element is neither less nor greater than search, or the invalid index.
    I Find(const T& search) const {
        return FindWith([this, &search](const T& element) {
            if (m_LessFunc(search, element)) {
                return -1;
            }
            return m_LessFunc(element, search) ? 1 : 0;
        });
    }

    // Walks from the root by a three-way comparison of the target with a node's element (negative: the
    // target is less); returns the first node that compares equal, or the invalid index.
    template <class Compare>
    I FindWith(Compare&& compare) const {
        I i = m_Root;
        while (i != InvalidIndex()) {
            int c = compare(m_Elements[static_cast<int>(i)].m_Data);
            if (c == 0) {
                return i;
            }
            i = c < 0 ? LeftChild(i) : RightChild(i);
        }
        return InvalidIndex();
    }

    // Unlinks the node, rebalances, destroys the element and puts the slot on the free list.
    void RemoveAt(I i) {
        assert(IsValidIndex(i));
        if (!IsValidIndex(i)) {
            return;
        }
        Unlink(i);
        m_Elements[static_cast<int>(i)].m_Data.~T();
        FreeNode(i);
    }

    bool Remove(const T& search) {
        I i = Find(search);
        if (i == InvalidIndex()) {
            return false;
        }
        RemoveAt(i);
        return true;
    }

    // Destroys every element; the free list then runs through the used slots in index order.
    void RemoveAll() {
        int used = static_cast<int>(m_LastAlloc);
        for (int i = used - 1; i >= 0; --i) {
            I idx = static_cast<I>(i);
            if (IsValidIndex(idx)) {
                m_Elements[i].m_Data.~T();
            }
            Links_t& links = m_Elements[i];
            links.m_Left = idx;
            links.m_Right = i + 1 < used ? static_cast<I>(i + 1) : InvalidIndex();
            links.m_Parent = InvalidIndex();
            links.m_Tag = BLACK;
        }
        m_Root = InvalidIndex();
        m_NumElements = 0;
        m_FirstFree = used > 0 ? static_cast<I>(0) : InvalidIndex();
    }

    // Destroys every element and frees the node memory.
    void Purge() {
        RemoveAll();
        m_Elements.Purge();
        m_LastAlloc = 0;
        m_FirstFree = InvalidIndex();
        m_pElements = m_Elements.Base();
    }

    I FirstInorder() const {
        I i = m_Root;
        if (i == InvalidIndex()) {
            return i;
        }
        while (LeftChild(i) != InvalidIndex()) {
            i = LeftChild(i);
        }
        return i;
    }

    I NextInorder(I i) const {
        assert(IsValidIndex(i));
        if (RightChild(i) != InvalidIndex()) {
            i = RightChild(i);
            while (LeftChild(i) != InvalidIndex()) {
                i = LeftChild(i);
            }
            return i;
        }
        I parent = Parent(i);
        while (IsRightChild(i)) {
            i = parent;
            parent = Parent(i);
        }
        return parent;
    }

private:
    bool InRange(I i) const {
        int idx = static_cast<int>(i);
        return i != InvalidIndex() && idx >= 0 && idx < static_cast<int>(m_LastAlloc);
    }

    // Writable links of a node in use; the sentinel is never written.
    Links_t& MutableLinks(I i) {
        assert(i != InvalidIndex() && InRange(i));
        return m_Elements[static_cast<int>(i)];
    }
    void SetParent(I i, I parent) { MutableLinks(i).m_Parent = parent; }
    void SetLeftChild(I i, I child) { MutableLinks(i).m_Left = child; }
    void SetRightChild(I i, I child) { MutableLinks(i).m_Right = child; }
    void SetColor(I i, NodeColor_t color) { MutableLinks(i).m_Tag = static_cast<I>(color); }
    NodeColor_t Color(I i) const { return static_cast<NodeColor_t>(Links(i).m_Tag); }

    bool PointsIntoNodes(const void* p) const {
        std::less<const char*> less;
        const char* base = reinterpret_cast<const char*>(m_Elements.Base());
        const char* c = static_cast<const char*>(p);
        return base && !less(c, base) && less(c, base + sizeof(Node_t) * m_Elements.NumAllocated());
    }

    bool NeedsGrowth() const {
        return m_FirstFree == InvalidIndex() && static_cast<int>(m_LastAlloc) == m_Elements.NumAllocated();
    }

    // Moves the nodes into new memory: links of every taken slot, elements of the nodes in use.
    void Relocate(Node_t* pNew, Node_t* pOld) {
        for (int i = 0; i < static_cast<int>(m_LastAlloc); ++i) {
            Links_t* dst = &pNew[i];
            const Links_t* src = &pOld[i];
            memcpy(static_cast<void*>(dst), src, sizeof(Links_t));
            if (src->m_Left != static_cast<I>(i)) {
                new (&pNew[i].m_Data) T(std::move(pOld[i].m_Data));
                pOld[i].m_Data.~T();
            }
        }
    }

    I NewNode() {
        I node;
        if (m_FirstFree != InvalidIndex()) {
            node = m_FirstFree;
            m_FirstFree = m_Elements[static_cast<int>(node)].m_Right;
        } else {
            if (static_cast<int>(m_LastAlloc) >= MaxNodes()) {
                return InvalidIndex();
            }
            if (static_cast<int>(m_LastAlloc) == m_Elements.NumAllocated()) {
                bool grown = m_Elements.Grow(1, [this](Node_t* pNew, Node_t* pOld) { Relocate(pNew, pOld); });
                m_pElements = m_Elements.Base();
                if (!grown) {
                    return InvalidIndex();
                }
            }
            node = m_LastAlloc;
            m_LastAlloc = static_cast<I>(static_cast<int>(m_LastAlloc) + 1);
        }
        return node;
    }

    void FreeNode(I i) {
        Links_t& links = MutableLinks(i);
        links.m_Left = i;
        links.m_Right = m_FirstFree;
        links.m_Parent = InvalidIndex();
        links.m_Tag = BLACK;
        m_FirstFree = i;
        m_NumElements = static_cast<I>(static_cast<int>(m_NumElements) - 1);
    }

    template <class U>
    I InsertImpl(U&& insert) {
        if (NeedsGrowth() && PointsIntoNodes(&insert)) {
            T copy(std::forward<U>(insert));  // growth would move the element that insert refers to
            return InsertImpl(std::move(copy));
        }
        I parent = InvalidIndex();
        bool leftChild = false;
        for (I cur = m_Root; cur != InvalidIndex();) {
            parent = cur;
            leftChild = m_LessFunc(insert, m_Elements[static_cast<int>(cur)].m_Data);
            cur = leftChild ? LeftChild(cur) : RightChild(cur);
        }
        I node = NewNode();
        if (node == InvalidIndex()) {
            return node;
        }
        new (&m_Elements[static_cast<int>(node)].m_Data) T(std::forward<U>(insert));
        Links_t& links = MutableLinks(node);
        links.m_Left = InvalidIndex();
        links.m_Right = InvalidIndex();
        links.m_Parent = parent;
        links.m_Tag = RED;
        if (parent == InvalidIndex()) {
            m_Root = node;
        } else if (leftChild) {
            SetLeftChild(parent, node);
        } else {
            SetRightChild(parent, node);
        }
        InsertRebalance(node);
        m_NumElements = static_cast<I>(static_cast<int>(m_NumElements) + 1);
        return node;
    }

    // Rebalancing is written once for a side; the mirror case runs the same steps with the sides swapped.
    enum Side { kLeft, kRight };
    static Side Opposite(Side side) { return side == kLeft ? kRight : kLeft; }
    I Child(I i, Side side) const { return side == kLeft ? LeftChild(i) : RightChild(i); }
    void SetChild(I i, Side side, I child) {
        if (side == kLeft) {
            SetLeftChild(i, child);
        } else {
            SetRightChild(i, child);
        }
    }

    // Rotating to the left lifts elem's right child into its place, and elem becomes that child's left.
    void Rotate(I elem, Side direction) {
        const Side from = Opposite(direction);
        I up = Child(elem, from);
        I inner = Child(up, direction);
        SetChild(elem, from, inner);
        if (inner != InvalidIndex()) {
            SetParent(inner, elem);
        }
        ReplaceChild(elem, up);
        SetChild(up, direction, elem);
        SetParent(elem, up);
    }

    // Puts replacement where node hangs from its parent (or at the root).
    void ReplaceChild(I node, I replacement) {
        I parent = Parent(node);
        if (replacement != InvalidIndex()) {
            SetParent(replacement, parent);
        }
        if (parent == InvalidIndex()) {
            m_Root = replacement;
        } else if (LeftChild(parent) == node) {
            SetLeftChild(parent, replacement);
        } else {
            SetRightChild(parent, replacement);
        }
    }

    void InsertRebalance(I elem) {
        while (!IsRoot(elem) && IsRed(Parent(elem))) {
            I parent = Parent(elem);
            I grandparent = Parent(parent);
            const Side side = IsLeftChild(parent) ? kLeft : kRight;
            const Side other = Opposite(side);
            I uncle = Child(grandparent, other);
            if (IsRed(uncle)) {
                SetColor(parent, BLACK);
                SetColor(uncle, BLACK);
                SetColor(grandparent, RED);
                elem = grandparent;
            } else {
                if (elem == Child(parent, other)) {
                    elem = parent;
                    Rotate(elem, side);
                    parent = Parent(elem);
                }
                SetColor(parent, BLACK);
                SetColor(grandparent, RED);
                Rotate(grandparent, other);
            }
        }
        SetColor(m_Root, BLACK);
    }

    // Takes node z out of the tree. The child that moves up may be the invalid index, so its parent is
    // tracked apart instead of being written into the sentinel.
    void Unlink(I z) {
        I y = z;
        I x;
        I xParent;
        if (LeftChild(z) == InvalidIndex()) {
            x = RightChild(z);
        } else if (RightChild(z) == InvalidIndex()) {
            x = LeftChild(z);
        } else {
            y = RightChild(z);
            while (LeftChild(y) != InvalidIndex()) {
                y = LeftChild(y);
            }
            x = RightChild(y);
        }

        NodeColor_t removedColor;
        if (y != z) {
            // The successor y takes z's place and colour.
            SetParent(LeftChild(z), y);
            SetLeftChild(y, LeftChild(z));
            if (y != RightChild(z)) {
                xParent = Parent(y);
                if (x != InvalidIndex()) {
                    SetParent(x, xParent);
                }
                SetLeftChild(xParent, x);
                SetRightChild(y, RightChild(z));
                SetParent(RightChild(z), y);
            } else {
                xParent = y;
            }
            ReplaceChild(z, y);
            removedColor = Color(y);
            SetColor(y, Color(z));
        } else {
            xParent = Parent(z);
            ReplaceChild(z, x);
            removedColor = Color(z);
        }
        if (removedColor == BLACK) {
            RemoveRebalance(x, xParent);
        }
    }

    void RemoveRebalance(I x, I xParent) {
        while (x != m_Root && IsBlack(x)) {
            const Side side = x == LeftChild(xParent) ? kLeft : kRight;
            const Side other = Opposite(side);
            I w = Child(xParent, other);
            if (IsRed(w)) {
                SetColor(w, BLACK);
                SetColor(xParent, RED);
                Rotate(xParent, side);
                w = Child(xParent, other);
            }
            if (IsBlack(Child(w, side)) && IsBlack(Child(w, other))) {
                SetColor(w, RED);
                x = xParent;
                xParent = Parent(x);
            } else {
                if (IsBlack(Child(w, other))) {
                    SetColor(Child(w, side), BLACK);
                    SetColor(w, RED);
                    Rotate(w, other);
                    w = Child(xParent, other);
                }
                SetColor(w, Color(xParent));
                SetColor(xParent, BLACK);
                SetColor(Child(w, other), BLACK);
                Rotate(xParent, side);
                x = m_Root;
            }
        }
        if (x != InvalidIndex()) {
            SetColor(x, BLACK);
        }
    }

    // Copies the other tree slot for slot, so node indices stay the same.
    void CopyFrom(const CUtlRBTree& other) {
        Purge();
        m_Elements.SetGrowSize(other.m_Elements.IsExternallyAllocated() ? 0 : other.m_Elements.GetGrowSize());
        int used = static_cast<int>(other.m_LastAlloc);
        if (used > 0 && !m_Elements.EnsureCapacity(used)) {
            return;
        }
        for (int i = 0; i < used; ++i) {
            memcpy(static_cast<void*>(static_cast<Links_t*>(&m_Elements[i])),
                   static_cast<const Links_t*>(&other.m_Elements[i]), sizeof(Links_t));
            if (other.m_Elements[i].m_Left != static_cast<I>(i)) {
                new (&m_Elements[i].m_Data) T(other.m_Elements[i].m_Data);
            }
        }
        TakeShape(other);
    }

    // The root, counts and free list of other, over the nodes now in m_Elements.
    void TakeShape(const CUtlRBTree& other) {
        m_Root = other.m_Root;
        m_NumElements = other.m_NumElements;
        m_LastAlloc = other.m_LastAlloc;
        m_FirstFree = other.m_FirstFree;
        m_pElements = m_Elements.Base();
    }

    void TakeFrom(CUtlRBTree& other) {
        Purge();
        m_Elements.TakeFrom(other.m_Elements);
        TakeShape(other);
        other.m_Root = InvalidIndex();
        other.m_NumElements = 0;
        other.m_LastAlloc = 0;
        other.m_FirstFree = InvalidIndex();
        other.m_pElements = nullptr;
    }

    static const Links_t s_Sentinel;

    LessFunc_t m_LessFunc;
    CUtlMemory<Node_t> m_Elements;
    I m_Root;
    I m_NumElements;
    I m_LastAlloc;
    I m_FirstFree;
    Node_t* m_pElements;  // copy of the node pointer for debuggers
};

template <class T, class I, typename L>
const typename CUtlRBTree<T, I, L>::Links_t CUtlRBTree<T, I, L>::s_Sentinel = {
    CUtlRBTree<T, I, L>::InvalidIndex(), CUtlRBTree<T, I, L>::InvalidIndex(),
    CUtlRBTree<T, I, L>::InvalidIndex(), static_cast<I>(CUtlRBTree<T, I, L>::BLACK)};
