// The question whether an existing block is to be redefined, asked while blocks are copied in.
#pragma once

#include "engine/base/yqanswer.h"

#include <cstdint>
#include <string>
#include <string_view>

// Buttons of the question (the yes/no/all dialog's results).
inline constexpr int32_t kAskYes = 902;
inline constexpr int32_t kAskYesToAll = 903;
inline constexpr int32_t kAskNo = 904;
inline constexpr int32_t kAskNoToAll = 905;

// What the question dialog shows; handed to the answerer as the dialog's data.
struct DlgAskBlockReloadData {
    std::u16string prompt;
    std::u16string caption;
};

inline constexpr std::u16string_view kDlgAskBlockReloadName = u"dlgAskBlockReload";

// Yes, yes to all, no or no to all; a to-all answer is kept for the rest of the run and answers
// every later question without asking. True for yes and yes to all.
bool dlgAskBlockReload(YqWindowRef owner, std::u16string_view blockName);
