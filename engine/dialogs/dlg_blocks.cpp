// The block, image, hatch and clipping-rectangle dialogs through the answer seam.
#include "engine/dialogs/dlg_blocks.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/dlg_form.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/dlg_image_dialogs.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_hooks.h"

#include <cmath>
#include <optional>

namespace {

using enum DlgFormField::Kind;

// The seam's answer on a copy of the record, else the form that show makes of the copy; the copy
// is taken back when taken says so.
template <class Record, class Show, class Taken>
intptr_t DlgAsk(std::u16string_view name, CBaseWnd& window, Record& record, intptr_t closed, Show show, Taken taken)
{
    Record data = record;
    const std::optional<intptr_t> answer = yqDialogAnswer(name, &data, closed);
    const intptr_t result = answer ? *answer : show(window, data);
    if (!window.IsValid() || !taken(result, data))
        return closed;
    record = data;
    return result;
}

// A manager of named records: the name typed, the buttons' codes; the record named becomes
// current when a button that reads is pressed.
intptr_t DlgManager(CBaseWnd& window, std::u16string title, std::u16string current,
                    std::vector<DlgFormButton> buttons, const std::function<bool(const std::u16string&)>& choose)
{
    std::u16string name = std::move(current);
    DlgForm form{std::move(title), {{Text, u"Name:", &name}}, std::move(buttons), {}};
    const intptr_t result = dlgShowForm(window, form);
    for (const DlgFormButton& button : form.buttons)
        if (button.result == result && button.reads && result != 0 && !choose(name))
            return 0;
    return result;
}

} // namespace

intptr_t dlgImages(CBaseWnd& window, CmdImagesRecord& record)
{
    const auto show = [](CBaseWnd& owner, CmdImagesRecord& r) -> intptr_t {
        if (!r.drawing)
            return 0;
        ZvDbImageTable& table = r.drawing->Images();
        const ZvDbTableRecord* const current = table.CurrentRecord();
        return DlgManager(owner, u"Image Manager", current ? current->Name() : std::u16string(),
                          {{u"Insert", kCmdImagesInsert, true}, {u"Close", 0, false, true}},
                          [&table](const std::u16string& name) {
                              auto* const found = dynamic_cast<ZvDbImage*>(table.FindByName(name));
                              return found && found->MakeCurrent();
                          });
    };
    return DlgAsk(kCmdImagesDialog, window, record, 0, show, [](intptr_t, const CmdImagesRecord&) { return true; });
}

void dlgInstallBlockDialogs()
{
    dbBlockReloadAsker() = dlgAskBlockReloadWindow;
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvBlockParams>(kCmdCreateBlockDialog, dlgCreateBlock);
    dialogs.Register<CmdBlocksRecord>(kCmdBlocksDialog, dlgBlocks);
    dialogs.Register<CmdInsertBlockRecord>(kCmdInsertBlockDialog, dlgInsertBlock);
    dialogs.Register<CmdImagesRecord>(kCmdImagesDialog, dlgImages);
    dialogs.Register<ZvHatchParams>(kCmdHatchDialog, dlgHatch);
    dialogs.Register<CmdClipRectsRecord>(kCmdClipRectsDialog, dlgClipRects);
    dlgInstallImageDialogs();
}
