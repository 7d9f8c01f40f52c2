// The colours of a script source for the source editor, from the script engine's lexers
// (Pascal and Basic syntax): of a whole text, or of the lines an edit changed.
#pragma once

#include "platform/editor/ed_buffer.h"
#include "platform/editor/ed_spans.h"
#include "platform/scripter/scunits.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Spans of one line each, in text order; line breaks of any kind count as the editor counts them.
std::vector<TEdSpan> KsScriptColourSpans(std::u16string_view source, TScDialect dialect);

// How a line starts as far as its colours go: outside comments, or inside a block comment that
// an earlier line opened ("{" or "(*").
enum class TKsLineStart : uint8_t { Code = 0, InBraceComment = 1, InParenComment = 2 };

// The colours of one editor's text, kept with its edits. An edit colours the lines again from the
// changed one (from the comment's line when it lies in a block comment) only until a line starts
// as it did in the last colouring; the later lines keep their spans, moved with their lines.
class TKsScriptColouring {
public:
    // Every line, after a text was loaded or swapped in; the buffer's line changes are taken.
    std::vector<TEdSpan> Colour(TEdBuffer& text, TScDialect dialect);
    // The lines the buffer's edits changed since the last colouring; every line when the
    // language changed or the line count does not fit the text coloured last.
    TEdSpanPatch Update(TEdBuffer& text, TScDialect dialect);
    // The text is shown uncoloured: the next Update colours every line.
    void Forget();

private:
    std::optional<TScDialect> language;
    std::vector<TKsLineStart> starts;  // one per line of the text coloured last
};
