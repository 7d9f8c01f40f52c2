// Colour spans: what a caller that knows the language tells the editor view to colour. The view
// paints plain text wherever no span lies.
#pragma once

#include <cstddef>
#include <cstdint>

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
