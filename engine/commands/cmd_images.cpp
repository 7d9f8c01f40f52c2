// IMAGE and IMGPOS over the image table, the factory's image references and the image dialogs of
// the window's registry.
#include "engine/commands/cmd_images.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/commands/cmd_place_figures.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>

namespace {

// The frame of a dragged image is crossed by a line every this many pixels.
constexpr int32_t kImageFrameHatchPixels = 8;

void CmdDrawImageFrame(CBaseWnd& window, WndCanvas& canvas, const CGePoint& corner, double width, double height)
{
    const CGePoint far{corner.x + width, corner.y + height};
    wndDrawRectXY(window, canvas, corner.x, corner.y, far.x, far.y);
    const double step = kImageFrameHatchPixels * window.View().pixelSize;
    // A step of 0 would keep the loop below from ending; written this way, the test also stops a
    // step that is not a number.
    if (!(step > 0.0))
        return;
    const double w = std::fabs(width);
    for (double x = step; x < w; x += step) {
        // The loop counts along the absolute width and the sign is put back here, so a frame
        // dragged to the left is hatched too: width -20 with step 8 gives lines at -8 and -16 from
        // the corner.
        const double at = corner.x + std::copysign(x, width);
        wndDrawLine(window, canvas, {at, corner.y}, {at, far.y});
    }
}

} // namespace

CCmd_IMAGE::CCmd_IMAGE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_IMAGE::Pixels(int32_t& w, int32_t& h) const
{
    // Gives false when no image is chosen or its bitmap is empty, and the callers then compute no
    // size.
    const CYqDib* const dib = params.image ? params.image->Dib() : nullptr;
    if (!dib || dib->Empty())
        return false;
    w = static_cast<int32_t>(dib->Width());
    h = static_cast<int32_t>(dib->Height());
    return w > 0 && h > 0;
}

bool CCmd_IMAGE::Start(int32_t /*param*/)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    ZvDbDrawing& drawing = drawingWindow->Block()->Drawing();
    CmdImagesRecord record{&drawing};
    // Only the insert answer goes on; closing the table dialog in another way ends the command
    // before anything is placed.
    if (wndDialogs().Open(kCmdImagesDialog, *window, record, 0) != kCmdImagesInsert)
        return false;
    // The chosen image is taken from the table as its current record, not from the dialog's
    // record.
    auto* const image = static_cast<ZvDbImage*>(drawing.Images().CurrentRecord());
    if (!image)
        return false;
    params.image = image;
    int32_t w = 0;
    int32_t h = 0;
    // Tested before the insert dialog opens, because the sizes and the drag fit are worked out
    // from the pixel counts.
    if (!Pixels(w, h)) {
        window->AskMessageBox(yqLangText(u"IMG_INVALID"), wndState().messageCaption, kMbOk | kMbIconError);
        window->Focus();
        return false;
    }
    if (wndDialogs().Open(kCmdInsertImageDialog, *window, params, 0) != kIdOk)
        return false;
    window->Redraw();
    window->Focus();
    // With position and size both given there is nothing left to pick: the image is placed at once
    // and false keeps the command from waiting for clicks.
    if (params.positionGiven && params.sizeGiven) {
        AddImage();
        return false;
    }
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    // A given position leaves only the size to drag, which is step 2. Step 1 asks for the
    // position, and with a given size that one click is enough.
    step = params.positionGiven ? 2 : 1;
    return true;
}

void CCmd_IMAGE::AddImage()
{
    ZvWindow* const drawingWindow = DrawingWindow();
    int32_t w = 0;
    int32_t h = 0;
    // The size in the drawing follows from the pixels and params.dpi; without a valid size the
    // command ends and adds nothing.
    const auto size = Pixels(w, h) ? cmdImageSize(w, h, params.dpi) : std::nullopt;
    if (!drawingWindow || !drawingWindow->Block() || !size) {
        EndOnRButtonDown();
        return;
    }
    ZvDbBlock& block = *drawingWindow->Block();
    // The report is held back while the image is added and made by hand below, once the image has
    // been turned and updated, so listeners get its final state.
    block.skipNextReport = true;
    ZvDbImageRef* const made = annAddImageRef(block, params.image, params.position, false, size->width, size->height);
    block.skipNextReport = false;
    if (made) {
        if (params.angle != 0.0 && std::isfinite(params.angle)) {
            // The turn belongs to the making of the image and is not a change of its own. The
            // earlier value is put back instead of false, in case the block was already quiet.
            const bool wasQuiet = block.quiet;
            block.quiet = true;
            made->Rotate(params.position, params.angle);
            block.quiet = wasQuiet;
        }
        // Update comes after the turn and before the extents and the report, which both depend on
        // the final shape.
        made->Update();
        block.UpdateExtents(made);
        block.Drawing().OnEntityAdded(*made, true);
        drawingWindow->UpdateFromBlock(nullptr);
    }
    window->Redraw();
    window->Focus();
    EndOnRButtonDown();
}

void CCmd_IMAGE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    int32_t w = 0;
    int32_t h = 0;
    if (!Pixels(w, h))
        return;
    if (step == 1) {
        if (params.sizeGiven) {
            const auto size = cmdImageSize(w, h, params.dpi);
            if (!size)
                return;
            // With a given size the click is the centre: an image of 4 by 2 clicked at (10, 10)
            // gets its corner at (8, 9).
            params.position = {point.x - size->width / 2.0, point.y - size->height / 2.0};
            AddImage();
            return;
        }
        // Without a given size the click is the fixed corner, and the next one sets the size.
        params.position = point;
        window->SetLastPoint(&point);
        step = 2;
        return;
    }
    if (step != 2)
        return;
    // The offsets keep their sign. A drag that gives no fit is ignored and the step stays.
    const auto fit = cmdImageDragFit(w, h, point.x - params.position.x, point.y - params.position.y);
    if (!fit)
        return;
    params.dpi = fit->dpi;
    params.fitWidth = fit->byWidth;
    AddImage();
}

void CCmd_IMAGE::OnText(std::u16string_view text)
{
    double value = 0.0;
    int32_t w = 0;
    int32_t h = 0;
    if (step == 2 && wndParseNumberInput(text, value)) {
        // The number is a width or a height depending on fitWidth, and it is turned into a
        // resolution so that the proportions hold. A number that gives none is dropped and not
        // read as a point.
        if (const auto dpi = Pixels(w, h) ? cmdImageTypedDpi(w, h, params.fitWidth, value) : std::nullopt) {
            params.dpi = *dpi;
            AddImage();
        }
        return;
    }
    OnTextPoint(text);
}

void CCmd_IMAGE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    int32_t w = 0;
    int32_t h = 0;
    if (!Pixels(w, h))
        return;
    if (step == 1) {
        ShowCursorCoords(point);
        // The frame is centred on the cursor just as OnLButtonDown will centre the image.
        if (params.sizeGiven)
            if (const auto size = cmdImageSize(w, h, params.dpi))
                CmdDrawImageFrame(*window, canvas, {point.x - size->width / 2.0, point.y - size->height / 2.0},
                                  size->width, size->height);
        return;
    }
    if (step != 2)
        return;
    const double dx = point.x - params.position.x;
    const double dy = point.y - params.position.y;
    if (const auto fit = cmdImageDragFit(w, h, dx, dy)) {
        // Kept on each move, so a number typed next applies to the side the drag is following.
        params.fitWidth = fit->byWidth;
        if (const auto size = cmdImageSize(w, h, fit->dpi))
            CmdDrawImageFrame(*window, canvas, params.position, size->width, size->height);
    }
    const std::u16string shown = u"@ " + FormatLength(dx) + u", " + FormatLength(dy);
    window->SetCursorText(shown.c_str());
}

CCmd_IMGPOS::CCmd_IMGPOS(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
}

ZvDbImageRef* CCmd_IMGPOS::Image() const
{
    // Looked up on each call, because the image may be erased or freed between two clicks; the
    // result is then null and Transform does nothing.
    ZvDbEntity* entity = image ? apiHandles().Get<ZvDbEntity>(image, ZvDbEntity::kHandleKind) : nullptr;
    return entity && !entity->IsDeleted() ? dynamic_cast<ZvDbImageRef*>(entity) : nullptr;
}

bool CCmd_IMGPOS::Start(int32_t /*param*/)
{
    image = 0;
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    // Works on exactly one selected entity, and the test below wants it to be an image reference;
    // otherwise the command does not start.
    if (!block || block->CountSelectedEntities() != 1)
        return false;
    const ZvEntPtr* node = block->Selection().FirstNode();
    ZvDbEntity* const only = node ? node->entity : nullptr;
    if (!only || only->TypeCode() != kEntTypeImageRef || !dynamic_cast<ZvDbImageRef*>(only))
        return false;
    source1 = source2 = target1 = target2 = {};
    // From here on the handle names the image, so the selection can be cleared.
    image = only->Handle();
    block->Unselect();
    window->Redraw();
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    step = 1;
    return true;
}

bool CCmd_IMGPOS::Transform()
{
    ZvDbImageRef* const shown = Image();
    // Coinciding points give no fit, and then the image is left unchanged.
    const auto fit = cmdTwoPointFit(source1, source2, target1, target2);
    if (!shown || !fit || !shown->Block())
        return false;
    ZvDbBlock& block = *shown->Block();
    CUndoManager& undo = block.Drawing().UndoManager();
    undo.BeginGroup();
    // The order matters: the move brings the first source point onto target1, and scaling and
    // turning about target1 leave it there while the second point goes to target2. From (0, 0),
    // (1, 0) to (5, 5), (5, 7) the second point goes to (6, 5), then (7, 5), then (5, 7). One undo
    // group takes back all three.
    shown->Move(fit->move);
    shown->Scale(target1, fit->scale, fit->scale);
    shown->Rotate(target1, fit->angle);
    undo.EndGroup();
    shown->Update();
    block.UpdateExtents();
    if (ZvWindow* drawingWindow = DrawingWindow())
        drawingWindow->UpdateFromBlock(nullptr);
    return true;
}

void CCmd_IMGPOS::Done()
{
    // The clicks left their last point in the window, and it is dropped before the command ends.
    window->ResetLastPick();
    EndOnRButtonDown();
}

void CCmd_IMGPOS::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // Steps 1 and 2 take the two points on the image, 3 and 4 the places they should go to, in the
    // same order.
    switch (step) {
    case 1:
        source1 = point;
        break;
    case 2:
        source2 = point;
        break;
    case 3:
        target1 = point;
        break;
    case 4:
        target2 = point;
        // Equal points give no transform: the step stays for another point.
        if (!Transform())
            return;
        Done();
        return;
    default:
        return;
    }
    window->SetLastPoint(&point);
    ++step;
}

void CCmd_IMGPOS::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step < 1 || step > 4)
        return;
    if (step == 2 || step == 4) {
        // The line starts from the first point of the pair being picked.
        const CGePoint& first = step == 2 ? source1 : target1;
        wndDrawCross(*window, canvas, first, 2);
        wndDrawLine(*window, canvas, first, point);
    }
    const std::u16string shown = yqFormatPrintf(u"%d: ", {static_cast<int64_t>(step)}) + FormatLength(point.x) +
                                 u", " + FormatLength(point.y);
    window->SetCursorText(shown.c_str());
}

void CCmd_IMGPOS::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    std::vector<YqMenuItem> items;
    // Typing the target points is offered only when both source points are known, since the dialog
    // supplies the targets alone.
    if (step >= 3) {
        items.push_back(wndMenuItem(kImgPosMenuEnterPoints, u"IMGPOS_MENU"));
    }
    items.push_back(wndMenuItem(kImgPosMenuResume, u"CMD_MENU_RESUME"));
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kImgPosMenuExit, u"CMD_MENU_EXIT"));
    const int32_t answer = TrackMenuItems(pixel, items);
    if (answer == kImgPosMenuEnterPoints && step >= 3) {
        // The dialog opens with the targets as they stand, so a target1 already picked at step 3
        // is kept unless it is changed there.
        CmdImagePosRecord record{target1, target2};
        if (wndDialogs().Open(kCmdImagePosDialog, *window, record, 0) == kIdOk) {
            target1 = record.first;
            target2 = record.second;
            Transform();
        }
        // The dialog ends the command whether it was confirmed or cancelled, and also when the
        // points gave no transform.
        Done();
    } else if (answer == kImgPosMenuResume) {
        window->AcceptNextClick();
    } else if (answer == kImgPosMenuExit) {
        EndOnRButtonDown();
    }
}

void CCmd_IMGPOS::Finish()
{
    FinishRun();
    // Forgets the image, so Image gives null until the next Start.
    image = 0;
    window->Redraw();
    window->Focus();
}

void cmdRegisterImageCommands()
{
    wndSetCmdMaker(CAD_CMD_IMAGE, cmdMake<CCmd_IMAGE>);
    wndSetCmdMaker(CAD_CMD_IMGPOS, cmdMake<CCmd_IMGPOS>);
}
