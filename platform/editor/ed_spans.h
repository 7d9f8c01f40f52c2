// Colour spans: what a caller that knows the language tells the editor view to colour. The view
// paints plain text wherever no span lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Stable numbers: the view's colour table is indexed by them.
enum class TEdSpanKind : uint8_t {
    Plain = 0,
    Keyword = 1,
    Identifier = 2,
    Number = 3,
    String = 4,
    Comment = 5,
    Symbol = 6,
    Error = 7,
};

// One run of one line: `length` UTF-16 units from column `col` (both from 0).
struct TEdSpan {
    size_t line = 0;
    size_t col = 0;
    size_t length = 0;
    TEdSpanKind kind = TEdSpanKind::Plain;
    friend bool operator==(const TEdSpan&, const TEdSpan&) = default;
};

// The colours of some lines after an edit: the spans of lines [firstLine, oldEnd) give way to
// `spans` (of lines [firstLine, newEnd)), and the spans of every later line move with their lines.
// An `oldEnd` of kEdAllLines replaces the spans of every line from `firstLine` on.
struct TEdSpanPatch {
    static constexpr size_t kEdAllLines = SIZE_MAX;
    size_t firstLine = 0;
    size_t oldEnd = 0;
    size_t newEnd = 0;
    std::vector<TEdSpan> spans;
};

// Applies a patch to spans in line order; they stay in line order.
void EdPatchSpans(std::vector<TEdSpan>& spans, TEdSpanPatch patch);
