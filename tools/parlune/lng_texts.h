// Parlune's own texts, by key, with their English defaults in the one table of lng_texts.cpp. The
// engine's language table is what Parlune edits, so its own texts cannot live there. Code asks by
// key; the texts test finds a key asked for that the table lacks, and a shown literal outside it.
#pragma once

#include "support/text/zv_text_table.h"

#include <span>
#include <string_view>

std::span<const ZvTextPair> lngTexts();
// The key's text; the key itself when the table lacks it. A text with conversions is a format of
// the program's own, filled with yqFormatPrintf.
std::u16string_view lngText(std::u16string_view key);
