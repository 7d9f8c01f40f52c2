// The block-redefinition question through the answer seam, with its standing to-all answer.
#include "engine/database/db_block_ask.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_state.h"

namespace {
std::u16string MakePrompt(std::u16string_view blockName)
{
    std::u16string quoted;
    quoted.push_back(u'"');
    quoted.append(blockName);
    quoted.push_back(u'"');
    std::u16string prompt(yqLangText(u"BLK_EXIST"));
    const size_t at = prompt.find(u"%s");
    if (at != std::u16string::npos)
        prompt.replace(at, 2, quoted);
    return prompt;
}
} // namespace

bool dlgAskBlockReload(YqWindowRef owner, std::u16string_view blockName)
{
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
    } else {
        // TODO: the four-button question dialog comes with the engine's dialogs; until then the
        // user answers this one question with yes or no.
        button = yqMessageBox(owner, data.prompt, data.caption, kMbYesNo | kMbIconQuestion) == kIdYes ? kAskYes : kAskNo;
    }
    last = button;
    return button == kAskYes || button == kAskYesToAll;
}
