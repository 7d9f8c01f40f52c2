// CSimList: appending and freeing the nodes of the simple list.
#include "engine/base/simlist.h"

CSimList::~CSimList()
{
    Clear();
}

void CSimList::Link(std::unique_ptr<CSimNode> node)
{
    if (!node)
        return;
    CSimNode* const raw = node.get();
    if (last)
        last->next = std::move(node);
    else
        first = std::move(node);
    last = raw;
    ++count;
}

void CSimList::Clear()
{
    // One node at a time, so that a long list does not free itself recursively.
    while (first)
        first = std::move(first->next);
    last = nullptr;
    count = 0;
    current = nullptr;
}
