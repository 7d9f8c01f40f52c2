// The use element: a copy of another element of the same file, drawn where the use stands with the
// use's transform and its x and y, found through the index of the file's ids.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqxml.h"

// Indexes every element of the list and below it that has an id (the first of each id wins).
void svgIndexIds(SvgImport& import, const CXmlElemList& root);
// Draws what the use refers to. A reference to another file, to no element, to an element that
// holds the use, or deeper than kSvgMaxUseDepth draws nothing and is counted in the note.
void svgDrawUse(SvgImport& import, const CXmlElement& use);
