// The engine's intrusive, owning doubly linked list of CYqObject items.
#pragma once

#include "engine/base/yqobject.h"

#include <memory>
#include <vector>

class CYqList {
public:
    // Returns a value above 0 when the two items (earlier one first) must change places.
    using Compare = int (*)(const CYqObject* a, const CYqObject* b);

    CYqList() = default;
    virtual ~CYqList();
    CYqList(const CYqList&) = delete;
    CYqList& operator=(const CYqList&) = delete;

    CYqObject* First() const { return first; }
    CYqObject* Last() const { return last; }
    CYqObject* Current() const { return current; }
    void SetCurrent(CYqObject* item) { current = item; }
    bool Empty() const { return first == nullptr; }
    // Walks the list; nothing keeps a count.
    size_t Count() const;
    bool Contains(const CYqObject* item) const { return item && item->owner == this; }

    void Clear();
    // Unlinks every item without deleting it and hands them over, first to last.
    std::vector<std::unique_ptr<CYqObject>> DetachAll();

    // Insertions take ownership. An item that already belongs to a list is refused, and so is an
    // existing item of another list: the call returns null and changes nothing (the caller keeps
    // what it had, the unique_ptr included).
    [[nodiscard]] CYqObject* Append(CYqObject* item);
    [[nodiscard]] CYqObject* Prepend(CYqObject* item);
    [[nodiscard]] CYqObject* InsertAfter(CYqObject* existing, CYqObject* item);
    template <class T> [[nodiscard]] T* Append(std::unique_ptr<T>&& item) { return Adopt(item, Append(item.get())); }
    template <class T> [[nodiscard]] T* Prepend(std::unique_ptr<T>&& item) { return Adopt(item, Prepend(item.get())); }
    template <class T> [[nodiscard]] T* InsertAfter(CYqObject* existing, std::unique_ptr<T>&& item)
    {
        return Adopt(item, InsertAfter(existing, item.get()));
    }

    void MoveUp(CYqObject* item);
    uint64_t GetMaxId() const;
    int DeleteById(uint64_t id);
    int DeleteZeroId() { return DeleteById(0); }
    bool Delete(CYqObject* item);
    bool DeleteLast();
    void Sort(Compare compare);
    bool MoveToEnd(CYqObject* item);
    bool MoveToStart(CYqObject* item);
    bool MoveAfter(CYqObject* item, CYqObject* target);
    bool MoveBefore(CYqObject* item, CYqObject* target);
    bool Swap(CYqObject* a, CYqObject* b);
    bool MoveTailAfter(CYqObject* item, CYqObject* target);
    void Reverse();
    void RotateFirstToEnd();

private:
    template <class T> static T* Adopt(std::unique_ptr<T>& item, const CYqObject* taken)
    {
        return taken ? item.release() : nullptr;
    }
    void Unlink(CYqObject* item);
    void LinkBetween(CYqObject* item, CYqObject* before, CYqObject* after);
    void ExchangeNeighbours(CYqObject* a, CYqObject* b); // a directly precedes b
    void DeleteLinked(CYqObject* item);

    CYqObject* first = nullptr;
    CYqObject* last = nullptr;
    CYqObject* current = nullptr;
};

// Small value tests.
bool yqPointNear(double ax, double ay, double bx, double by, double tolerance);
bool yqRectContainsXY(double left, double bottom, double right, double top, double x, double y);
