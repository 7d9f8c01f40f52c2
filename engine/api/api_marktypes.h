// The marker types of the engine (MarkType.xml in the engine folder, or two defaults), the
// lookup by name, and the rule by which a text given to the engine names a language key.
#pragma once

#include <string>
#include <string_view>

class ZvMarkType;

// Fills the process-wide list of marker types from folder\MarkType.xml; without a file or a type
// in it, the two defaults "Start" (1) and "End" (2). True when the list holds types.
bool apiLoadMarkTypes(std::u16string_view engineFolder);
// The first type with exactly that name, or null.
ZvMarkType* apiFindMarkType(std::u16string_view name);
// A text beginning with '#' names a language key: the key's text (the key itself when the table
// lacks it), copied into the shared result buffer. Any other text is returned as it is.
std::u16string_view apiLangText(std::u16string_view text);
