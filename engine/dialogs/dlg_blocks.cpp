// The block, image, hatch and clipping-rectangle dialogs through the answer seam.
#include "engine/dialogs/dlg_blocks.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/dlg_form.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_hooks.h"

#include <cmath>
#include <optional>

namespace {

// The longest block name and description the Block Definition dialog takes.
constexpr size_t kDlgBlockNameMax = 160;
constexpr size_t kDlgBlockDescriptionMax = 1024;

bool DlgFinite(const CGePoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

constexpr double kDlgDegrees = 180.0 / kGePi;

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

intptr_t dlgCreateBlock(CBaseWnd& window, ZvBlockParams& params)
{
    const auto show = [](CBaseWnd& owner, ZvBlockParams& p) {
        bool convert = p.mode == kBlkEntConvert;
        bool erase = p.mode == kBlkEntDelete;
        DlgForm form{u"Block Definition",
                     {{Text, u"Name:", &p.name},
                      {Number, u"Base point X:", nullptr, &p.basePoint.x},
                      {Number, u"Base point Y:", nullptr, &p.basePoint.y},
                      {Check, u"Convert to block", nullptr, nullptr, &convert},
                      {Check, u"Delete objects", nullptr, nullptr, &erase},
                      {Text, u"Description:", &p.description}},
                     {{u"Pick point", kCmdCreateBlockPick, true}, dlgFormOk(), dlgFormCancel()},
                     [&p] { return !p.name.empty(); }};
        const intptr_t result = dlgShowForm(owner, form);
        p.mode = convert ? kBlkEntConvert : erase ? kBlkEntDelete : kBlkEntRetain;
        return result;
    };
    return DlgAsk(kCmdCreateBlockDialog, window, params, 0, show, [](intptr_t answer, const ZvBlockParams& p) {
        if (answer == kCmdCreateBlockPick)
            return true;
        return answer == kIdOk && !p.name.empty() && p.name.size() <= kDlgBlockNameMax &&
               p.description.size() <= kDlgBlockDescriptionMax && DlgFinite(p.basePoint) &&
               p.mode >= kBlkEntRetain && p.mode <= kBlkEntDelete;
    });
}

intptr_t dlgBlocks(CBaseWnd& window, CmdBlocksRecord& record)
{
    const auto show = [](CBaseWnd& owner, CmdBlocksRecord& r) -> intptr_t {
        if (!r.drawing)
            return 0;
        ZvDbBlockTable& table = r.drawing->Blocks();
        const ZvDbBlock* const current = table.CurrentBlock();
        return DlgManager(owner, u"Blocks", current ? current->Name() : std::u16string(),
                          {{u"Insert", kCmdBlocksInsert, true}, {u"Edit", kIdOk, true}, {u"Close", 0, false, true}},
                          [&table](const std::u16string& name) {
                              auto* const found = static_cast<ZvDbBlock*>(table.FindByName(name));
                              return found && found->IsOrdinary() && table.SetCurrent(found);
                          });
    };
    return DlgAsk(kCmdBlocksDialog, window, record, 0, show, [](intptr_t, const CmdBlocksRecord&) { return true; });
}

intptr_t dlgInsertBlock(CBaseWnd& window, CmdInsertBlockRecord& record)
{
    const auto show = [](CBaseWnd& owner, CmdInsertBlockRecord& r) -> intptr_t {
        ZvDbBlockRef* const reference = r.reference;
        if (!reference || !reference->Block())
            return 0;
        CmdInsertChoices& choices = cmdInsertChoices();
        CGePoint point = reference->Position();
        double scaleX = reference->ScaleX();
        double scaleY = reference->ScaleY();
        double angle = reference->Angle();
        std::u16string name = reference->RefBlock() ? reference->RefBlock()->Name() : std::u16string();
        CmdInsertChoices chosen = choices;
        DlgForm form{u"Insert Block",
                     {{Text, u"Block:", &name},
                      {Number, u"Insertion X:", nullptr, &point.x},
                      {Number, u"Insertion Y:", nullptr, &point.y},
                      {Check, u"Point on-screen", nullptr, nullptr, &chosen.pointOnScreen},
                      {Number, u"Scale X:", nullptr, &scaleX},
                      {Number, u"Scale Y:", nullptr, &scaleY},
                      {Check, u"Scale on-screen", nullptr, nullptr, &chosen.scaleOnScreen},
                      {Number, u"Rotation:", nullptr, &angle, nullptr, kDlgDegrees},
                      {Check, u"Rotation on-screen", nullptr, nullptr, &chosen.angleOnScreen},
                      {Check, u"Explode", nullptr, nullptr, &chosen.explode}},
                     {dlgFormOk(), dlgFormCancel()},
                     [&] { return scaleX > 0.0 && scaleY > 0.0; }};
        if (dlgShowForm(owner, form) != kIdOk)
            return 0;
        ZvDbBlockTable& table = reference->Block()->Drawing().Blocks();
        auto* const block = static_cast<ZvDbBlock*>(table.FindByName(name));
        if (block && block->IsOrdinary() && table.SetCurrent(block))
            reference->SetBlock(block);
        reference->SetPosition(point, true);
        reference->SetScaleXY(scaleX, scaleY);
        reference->SetAngle(angle);
        choices.pointOnScreen = chosen.pointOnScreen;
        choices.scaleOnScreen = chosen.scaleOnScreen;
        choices.angleOnScreen = chosen.angleOnScreen;
        choices.explode = chosen.explode;
        return kIdOk;
    };
    return DlgAsk(kCmdInsertBlockDialog, window, record, 0, show,
                  [](intptr_t answer, const CmdInsertBlockRecord&) { return answer == kIdOk; });
}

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

intptr_t dlgInsertImage(CBaseWnd& window, ZvImageParams& params)
{
    const auto show = [](CBaseWnd& owner, ZvImageParams& p) {
        bool pointOnScreen = !p.positionGiven;
        bool sizeOnScreen = !p.sizeGiven;
        DlgForm form{u"Insert Image",
                     {{Number, u"Position X:", nullptr, &p.position.x},
                      {Number, u"Position Y:", nullptr, &p.position.y},
                      {Check, u"Specify on-screen", nullptr, nullptr, &pointOnScreen},
                      {Number, u"Resolution (dpi):", nullptr, &p.dpi},
                      {Check, u"Specify on-screen", nullptr, nullptr, &sizeOnScreen},
                      {Number, u"Rotation:", nullptr, &p.angle, nullptr, kDlgDegrees}},
                     {dlgFormOk(), dlgFormCancel()},
                     [&p] { return p.dpi > 0.0; }};
        const intptr_t result = dlgShowForm(owner, form);
        p.positionGiven = !pointOnScreen;
        p.sizeGiven = !sizeOnScreen;
        return result;
    };
    return DlgAsk(kCmdInsertImageDialog, window, params, 0, show, [](intptr_t answer, const ZvImageParams& p) {
        return answer == kIdOk && std::isfinite(p.dpi) && p.dpi > 0.0 && DlgFinite(p.position) &&
               std::isfinite(p.angle);
    });
}

intptr_t dlgImagePos(CBaseWnd& window, CmdImagePosRecord& record)
{
    const auto show = [](CBaseWnd& owner, CmdImagePosRecord& r) {
        DlgForm form{u"Img Pos",
                     {{Number, u"Point 1 X:", nullptr, &r.first.x},
                      {Number, u"Point 1 Y:", nullptr, &r.first.y},
                      {Number, u"Point 2 X:", nullptr, &r.second.x},
                      {Number, u"Point 2 Y:", nullptr, &r.second.y}},
                     {dlgFormOk(), dlgFormCancel()},
                     {}};
        return dlgShowForm(owner, form);
    };
    return DlgAsk(kCmdImagePosDialog, window, record, 0, show, [](intptr_t answer, const CmdImagePosRecord& r) {
        return answer == kIdOk && DlgFinite(r.first) && DlgFinite(r.second);
    });
}

intptr_t dlgHatch(CBaseWnd& window, ZvHatchParams& params)
{
    const auto show = [](CBaseWnd& owner, ZvHatchParams& p) {
        DlgForm form{u"Hatch",
                     {{Text, u"Pattern:", &p.name},
                      {Text, u"Pattern file:", &p.patternFile},
                      {Number, u"Angle:", nullptr, &p.angle, nullptr, kDlgDegrees},
                      {Number, u"Scale:", nullptr, &p.scale}},
                     {dlgFormOk(), dlgFormCancel()},
                     [&p] { return p.scale > 0.0; }};
        return dlgShowForm(owner, form);
    };
    const intptr_t answer = DlgAsk(kCmdHatchDialog, window, params, 0, show, [](intptr_t a, const ZvHatchParams& p) {
        return a == kIdOk && std::isfinite(p.angle) && std::isfinite(p.scale);
    });
    if (params.name.size() > kHatchPatternNameMax)
        params.name.resize(kHatchPatternNameMax);
    return answer;
}

void dlgInstallBlockDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvBlockParams>(kCmdCreateBlockDialog, dlgCreateBlock);
    dialogs.Register<CmdBlocksRecord>(kCmdBlocksDialog, dlgBlocks);
    dialogs.Register<CmdInsertBlockRecord>(kCmdInsertBlockDialog, dlgInsertBlock);
    dialogs.Register<CmdImagesRecord>(kCmdImagesDialog, dlgImages);
    dialogs.Register<ZvImageParams>(kCmdInsertImageDialog, dlgInsertImage);
    dialogs.Register<CmdImagePosRecord>(kCmdImagePosDialog, dlgImagePos);
    dialogs.Register<ZvHatchParams>(kCmdHatchDialog, dlgHatch);
    dialogs.Register<CmdClipRectsRecord>(kCmdClipRectsDialog, dlgClipRects);
}
