// CYqList: insertion, removal, moves, sorting and reversal of an intrusive owning list.
#include "engine/base/yqlist.h"

// Items carry their own links and an owner pointer, and membership is judged by that owner alone,
// without a walk. The public operations check ownership where they are given an item, then change
// links through a few private helpers that keep first and last right. Those helpers leave current
// alone, so each operation decides for itself where current goes.
CYqList::~CYqList()
{
    Clear();
}

size_t CYqList::Count() const
{
    size_t n = 0;
    for (const CYqObject* p = first; p; p = p->next)
        ++n;
    return n;
}

void CYqList::Clear()
{
    // Deletes from last to first, reading each predecessor before its item is freed.
    CYqObject* p = last;
    while (p) {
        CYqObject* prev = p->previous;
        p->owner = nullptr;
        delete p;
        p = prev;
    }
    first = last = current = nullptr;
}

std::vector<std::unique_ptr<CYqObject>> CYqList::DetachAll()
{
    std::vector<std::unique_ptr<CYqObject>> items;
    for (CYqObject* p = first; p; p = p->next)
        items.emplace_back(p);
    // The walk above needs the next links, so they are cut only once the vector holds every item.
    for (auto& item : items) {
        item->next = item->previous = nullptr;
        item->owner = nullptr;
    }
    first = last = current = nullptr;
    return items;
}

// The neighbours must be adjacent, or null for an end of the list. With both null, as for an empty
// list, the item becomes first and last.
void CYqList::LinkBetween(CYqObject* item, CYqObject* before, CYqObject* after)
{
    item->previous = before;
    item->next = after;
    item->owner = this;
    if (before)
        before->next = item;
    else
        first = item;
    if (after)
        after->previous = item;
    else
        last = item;
}

// The owner stays set, so the item still counts as contained; callers link it again at once.
void CYqList::Unlink(CYqObject* item)
{
    if (item->previous)
        item->previous->next = item->next;
    else
        first = item->next;
    if (item->next)
        item->next->previous = item->previous;
    else
        last = item->previous;
    item->next = item->previous = nullptr;
}

CYqObject* CYqList::Append(CYqObject* item)
{
    if (!item || item->owner)
        return nullptr;
    LinkBetween(item, last, nullptr);
    current = item;
    return item;
}

CYqObject* CYqList::Prepend(CYqObject* item)
{
    if (!item || item->owner)
        return nullptr;
    LinkBetween(item, nullptr, first);
    current = item;
    return item;
}

CYqObject* CYqList::InsertAfter(CYqObject* existing, CYqObject* item)
{
    // A null existing item stands for the place before the first one.
    if (!existing)
        return Prepend(item);
    if (!item || item->owner || existing->owner != this)
        return nullptr;
    LinkBetween(item, existing, existing->next);
    current = item;
    return item;
}

void CYqList::ExchangeNeighbours(CYqObject* a, CYqObject* b)
{
    // Turns before, a, b, after into before, b, a, after. The outer neighbours are read first
    // because the links that hold them are overwritten.
    CYqObject* before = a->previous;
    CYqObject* after = b->next;
    b->previous = before;
    b->next = a;
    a->previous = b;
    a->next = after;
    if (before)
        before->next = b;
    else
        first = b;
    if (after)
        after->previous = a;
    else
        last = a;
}

void CYqList::MoveUp(CYqObject* item)
{
    if (Contains(item) && item->previous)
        ExchangeNeighbours(item->previous, item);
}

uint64_t CYqList::GetMaxId() const
{
    uint64_t maxId = 0;
    for (const CYqObject* p = first; p; p = p->next)
        if (p->id > maxId)
            maxId = p->id;
    return maxId;
}

// Both neighbours are read before the delete, since the links go with the item. The item must
// belong to this list; callers settle current.
void CYqList::DeleteLinked(CYqObject* item)
{
    CYqObject* before = item->previous;
    CYqObject* after = item->next;
    if (first == item)
        first = after;
    if (last == item)
        last = before;
    item->owner = nullptr;
    delete item;
    if (before)
        before->next = after;
    if (after)
        after->previous = before;
}

int CYqList::DeleteById(uint64_t id)
{
    int count = 0;
    CYqObject* p = first;
    while (p) {
        CYqObject* after = p->next;
        if (p->id == id) {
            if (current == p)
                current = nullptr;
            DeleteLinked(p);
            ++count;
        }
        p = after;
    }
    // Happens even when no id matched, so current moves to the head after each call.
    current = first;
    return count;
}

bool CYqList::Delete(CYqObject* item)
{
    if (!Contains(item)) {
        current = nullptr;
        return false;
    }
    // Chosen before the delete, while the item's links can still be read; null when it was the
    // only item.
    current = item->next ? item->next : item->previous;
    DeleteLinked(item);
    return true;
}

bool CYqList::DeleteLast()
{
    if (!last)
        return false;
    CYqObject* item = last;
    // Compared before the item is freed. Current follows to the new last item only if it stood on
    // the deleted one.
    const bool wasCurrent = current == item;
    DeleteLinked(item);
    if (wasCurrent)
        current = last;
    return true;
}

// An insertion sort on the links: everything up to the anchor is in order, and the item after it
// is moved back to its place. For 1, 3, 2 the anchor reaches 3, 2 is exchanged with it, and the
// walk then finds 1 and 2 in order. Only a result above 0 exchanges items, so equal ones keep
// their order.
void CYqList::Sort(Compare compare)
{
    if (!first || !first->next)
        return;
    CYqObject* anchor = first;
    while (anchor->next) {
        CYqObject* item = anchor->next;
        if (compare(anchor, item) <= 0) {
            anchor = item;
            continue;
        }
        ExchangeNeighbours(anchor, item);
        // Walk back to the head, bubbling the item as far as it must go.
        CYqObject* walker = item;
        // After an exchange the walker stays the same item and meets its new predecessor.
        while (CYqObject* p = walker->previous) {
            if (compare(p, walker) > 0)
                ExchangeNeighbours(p, walker);
            else
                walker = p;
        }
    }
}

bool CYqList::MoveToEnd(CYqObject* item)
{
    if (!item || !Contains(item))
        return false;
    // Already in place counts as success, but current is not set to the item.
    if (item == last)
        return true;
    Unlink(item);
    LinkBetween(item, last, nullptr);
    current = item;
    return true;
}

bool CYqList::MoveToStart(CYqObject* item)
{
    if (!item || !Contains(item))
        return false;
    if (item == first)
        return true;
    Unlink(item);
    LinkBetween(item, nullptr, first);
    current = item;
    return true;
}

bool CYqList::MoveAfter(CYqObject* item, CYqObject* target)
{
    if (!item || !target || item == target || !Contains(item) || !Contains(target))
        return false;
    if (target == last)
        return MoveToEnd(item);
    // An item already in place gives false here, unlike in MoveToEnd, and current stays.
    if (target->next == item)
        return false;
    Unlink(item);
    LinkBetween(item, target, target->next);
    current = item;
    return true;
}

bool CYqList::MoveBefore(CYqObject* item, CYqObject* target)
{
    if (!item || !target || item == target || !Contains(item) || !Contains(target))
        return false;
    if (target == first)
        return MoveToStart(item);
    if (target->previous == item)
        return false;
    Unlink(item);
    LinkBetween(item, target->previous, target);
    current = item;
    return true;
}

bool CYqList::Swap(CYqObject* a, CYqObject* b)
{
    if (!Contains(a) || !Contains(b))
        return false;
    if (a != b) {
        // Adjacent items need their own branch: a saved neighbour of one would be the other, and
        // re-inserting would link an item to itself.
        if (a->next == b) {
            ExchangeNeighbours(a, b);
        } else if (b->next == a) {
            ExchangeNeighbours(b, a);
        } else {
            CYqObject* aPrev = a->previous;
            CYqObject* aNext = a->next;
            CYqObject* bPrev = b->previous;
            CYqObject* bNext = b->next;
            Unlink(a);
            Unlink(b);
            // Re-insert each where the other stood; the neighbours are untouched items.
            LinkBetween(b, aPrev, aNext);
            LinkBetween(a, bPrev, bNext);
        }
    }
    current = first;
    return true;
}

// Moves the item and all that follow it to right behind the target, in the same order. In A, B, C,
// D, E, moving D after A gives A, D, E, B, C, with C as the new last.
bool CYqList::MoveTailAfter(CYqObject* item, CYqObject* target)
{
    if (!item || !target || item == target || !Contains(item) || !Contains(target))
        return false;
    if (item->previous == target)
        return true;
    // The target must stand before the item; verify it rather than corrupt the list.
    bool targetBefore = false;
    for (CYqObject* p = item->previous; p; p = p->previous)
        if (p == target) {
            targetBefore = true;
            break;
        }
    if (!targetBefore)
        return false;
    CYqObject* tailEnd = last;
    CYqObject* newLast = item->previous;
    newLast->next = nullptr;
    last = newLast;
    CYqObject* after = target->next;
    target->next = item;
    item->previous = target;
    tailEnd->next = after;
    if (after)
        after->previous = tailEnd;
    else
        last = tailEnd;
    current = item;
    return true;
}

void CYqList::Reverse()
{
    if (!first || !first->next)
        return;
    // Exchanging every item's two links in place needs no room, so the reversal cannot fail.
    for (CYqObject* p = first; p; p = p->previous) {
        // Once exchanged, previous holds the old next, which is why the loop steps on through
        // previous.
        CYqObject* const after = p->next;
        p->next = p->previous;
        p->previous = after;
    }
    CYqObject* const oldFirst = first;
    first = current = last;
    last = oldFirst;
}

void CYqList::RotateFirstToEnd()
{
    if (!first || !first->next)
        return;
    CYqObject* oldFirst = first;
    CYqObject* oldLast = last;
    if (first->next == last) {
        ExchangeNeighbours(oldFirst, oldLast);
        current = first;
        return;
    }
    Unlink(oldFirst);
    LinkBetween(oldFirst, last, nullptr);
    // A current on the moved item, on the former last item or on none goes to the new head;
    // otherwise it stays.
    if (!current || current == oldFirst || current == oldLast)
        current = first;
}

// Tests a square box, not a distance, with its edges included: for tolerance 1 around 0, 0 the
// point 1, 1 is near.
bool yqPointNear(double ax, double ay, double bx, double by, double tolerance)
{
    return bx - tolerance <= ax && ax <= bx + tolerance && by - tolerance <= ay && ay <= by + tolerance;
}

// Points on an edge are outside, so a rectangle without width or height, or with left beyond
// right, contains nothing.
bool yqRectContainsXY(double left, double bottom, double right, double top, double x, double y)
{
    return left < x && x < right && bottom < y && y < top;
}
