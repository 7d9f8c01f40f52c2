// The block-redefinition question through the answer seam, with its standing to-all answer.
#include "engine/database/db_block_ask.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"

namespace {
std::u16string MakePrompt(std::u16string_view blockName)
{
    std::u16string quoted;
    quoted.push_back(u'"');
    quoted.append(blockName);
    quoted.push_back(u'"');
    std::u16string prompt(yqLangText(u"BLK_EXIST"));
    // Only the first %s is replaced; a text without one is shown as it stands, without the block's
    // name.
    const size_t at = prompt.find(u"%s");
    if (at != std::u16string::npos)
        prompt.replace(at, 2, quoted);
    return prompt;
}
} // namespace

bool dlgAskBlockReload(YqWindowRef owner, std::u16string_view blockName)
{
    // A reference into the shared state, so the assignment below outlives this call and can answer
    // the next one.
    int32_t& last = dbState().blockReloadAnswer;
    if (last == kAskYesToAll)
        return true;
    if (last == kAskNoToAll)
        return false;
    DlgAskBlockReloadData data{MakePrompt(blockName), std::u16string(yqLangText(u"DG_BLF_RELOAD"))};
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgAskBlockReloadName, &data, kIdCancel);
    int32_t button = kIdCancel;
    if (answer) {
        button = static_cast<int32_t>(*answer);
    } else if (const DbBlockReloadAsker ask = dbBlockReloadAsker()) {
        button = static_cast<int32_t>(ask(owner, data));
    } else {
        // The message box has no to-all buttons, so this way each later block is asked about
        // again.
        button = yqMessageBox(owner, data.prompt, data.caption, kMbYesNo | kMbIconQuestion) == kIdYes ? kAskYes : kAskNo;
    }
    // Single answers are stored too, but only 903 and 905 are tested above: after 902 the next
    // call asks again.
    last = button;
    return button == kAskYes || button == kAskYesToAll;
}

// Returned by reference so that the dialogs install their function by assigning to the result.
DbBlockReloadAsker& dbBlockReloadAsker()
{
    static DbBlockReloadAsker asker = nullptr;
    return asker;
}

DbBlockImportRun::DbBlockImportRun(ZvDbDrawing& target)
{
    target.ClearBlockChangeFlags();
    // 0 matches neither to-all value, so the first question is really asked.
    dbState().blockReloadAnswer = 0;
}

DbBlockImportRun::~DbBlockImportRun()
{
    dbState().blockReloadAnswer = 0;
}
