// CSimList: a singly linked list of heap nodes with a count and a cursor; it owns its nodes.
#pragma once

#include <cstdint>
#include <memory>

class CSimList;

// The base of every node of a CSimList; the rest of a node belongs to its user.
class CSimNode {
public:
    CSimNode() = default;
    virtual ~CSimNode() = default;
    CSimNode(const CSimNode&) = delete;
    CSimNode& operator=(const CSimNode&) = delete;

    CSimNode* Next() const { return next.get(); }

private:
    friend class CSimList;
    std::unique_ptr<CSimNode> next;
};

class CSimList {
public:
    CSimList() = default;
    virtual ~CSimList();
    CSimList(const CSimList&) = delete;
    CSimList& operator=(const CSimList&) = delete;

    CSimNode* First() const { return first.get(); }
    uint32_t Count() const { return count; }
    CSimNode* Current() const { return current; }
    void SetCurrent(CSimNode* node) { current = node; }

    // Puts the node at the end and returns it.
    template <class T> T* Append(std::unique_ptr<T>&& node)
    {
        T* const raw = node.get();
        Link(std::move(node));
        return raw;
    }
    // Frees every node from the first on.
    void Clear();

private:
    void Link(std::unique_ptr<CSimNode> node);

    std::unique_ptr<CSimNode> first;
    CSimNode* last = nullptr; // where the next node goes
    uint32_t count = 0;
    CSimNode* current = nullptr;
};
