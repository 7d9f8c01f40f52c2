// Kelvaro's own texts: every text the program shows that the engine's language table does not
// hold, by key, with its English default in the one table of ks_texts.cpp. Code asks by key; the
// texts test finds a key asked for that the table lacks, and a shown literal outside it.
#pragma once

#include "support/text/zv_text_table.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

std::span<const ZvTextPair> ksTexts();
// The key's text; the key itself when the table lacks it.
std::u16string_view ksText(std::u16string_view key);
// The key's text with each "%s" replaced by the next argument.
std::u16string ksTextWith(std::u16string_view key, std::initializer_list<std::u16string_view> args);
