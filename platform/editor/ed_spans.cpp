// A patch of colour spans applied to a list in line order.
#include "platform/editor/ed_spans.h"

#include <algorithm>
#include <iterator>

// Finds the spans of the replaced lines by binary search, renumbers those after them, then swaps
// in the patch's spans; both lists must already be in line order.
void EdPatchSpans(std::vector<TEdSpan>& spans, TEdSpanPatch patch)
{
    const auto lineBelow = [](const TEdSpan& s, size_t line) { return s.line < line; };
    const auto from = std::lower_bound(spans.begin(), spans.end(), patch.firstLine, lineBelow);
    const auto to = patch.oldEnd == TEdSpanPatch::kEdAllLines ? spans.end() : std::lower_bound(from, spans.end(), patch.oldEnd, lineBelow);
    if (patch.oldEnd != TEdSpanPatch::kEdAllLines && patch.newEnd != patch.oldEnd)
        for (auto s = to; s != spans.end(); ++s)
            s->line = s->line - patch.oldEnd + patch.newEnd;
    const auto replaced = static_cast<size_t>(to - from);
    if (replaced == patch.spans.size()) {
        std::move(patch.spans.begin(), patch.spans.end(), from);
        return;
    }
    // Kept as an index because erase invalidates the iterators.
    const auto at = from - spans.begin();
    spans.erase(from, to);
    spans.insert(spans.begin() + at, std::make_move_iterator(patch.spans.begin()), std::make_move_iterator(patch.spans.end()));
}
