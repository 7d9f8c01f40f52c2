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

// Yes, yes to all, no or no to all; a to-all answer is kept for the rest of the import and answers
// every later question of it without asking. True for yes and yes to all. Asked through the answer
// seam, else through the question the dialogs install.
bool dlgAskBlockReload(YqWindowRef owner, std::u16string_view blockName);

// The question's window, installed by the dialogs: the button pressed (kAskYes .. kAskNoToAll,
// anything else for no). None: a yes/no message box asks.
using DbBlockReloadAsker = intptr_t (*)(YqWindowRef owner, const DlgAskBlockReloadData& data);
DbBlockReloadAsker& dbBlockReloadAsker();

class ZvDbDrawing;

// One import of blocks into a drawing: its start clears the blocks' import flags and the to-all
// answer of an earlier import; its end clears the answer again, so that it holds for this import
// only.
class DbBlockImportRun {
public:
    explicit DbBlockImportRun(ZvDbDrawing& target);
    ~DbBlockImportRun();
    DbBlockImportRun(const DbBlockImportRun&) = delete;
    DbBlockImportRun& operator=(const DbBlockImportRun&) = delete;
};
