// The colours of a script source for the source editor, from the script engine's lexers
// (Pascal and Basic syntax).
#pragma once

#include "platform/editor/ed_spans.h"
#include "platform/scripter/scunits.h"

#include <string_view>
#include <vector>

// Spans of one line each, in text order; line breaks of any kind count as the editor counts them.
std::vector<TEdSpan> KsScriptColourSpans(std::u16string_view source, TScDialect dialect);
