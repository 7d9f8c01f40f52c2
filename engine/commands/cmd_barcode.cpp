// BARCODE: the symbology from the start parameter or the menu, the span of two picks, and the one
// barcode it adds.
#include "engine/commands/cmd_barcode.h"

#include "engine/barcodes/bc_types.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_barcode.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <vector>

namespace {

// The prompt shows at most this many characters of the symbology's name.
constexpr size_t kBarcodeNameShown = 30;

// A code that is not in bcTypeList, such as the -1 that CurrentType gives without a drawing,
// yields an empty view. Callers can therefore cut or print the result without checking it first.
std::u16string_view BarcodeName(int32_t code)
{
    const auto* type = std::ranges::find(bcTypeList, code, &BcType::code);
    return type == bcTypeList.end() ? std::u16string_view{} : type->name;
}

} // namespace

CCmd_BARCODE::CCmd_BARCODE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// The symbology is kept in the drawing, not in the command, so the picks, the preview and the menu
// read it afresh here. Without a window or a drawing the answer is -1.
int32_t CCmd_BARCODE::CurrentType() const
{
    const ZvWindow* drawingWindow = DrawingWindow();
    const ZvDbDrawing* drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr;
    return drawing ? drawing->BarcodeType() : -1;
}

bool CCmd_BARCODE::Start(int32_t param)
{
    ZvWindow* drawingWindow = DrawingWindow();
    ZvDbDrawing* drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr;
    if (!drawing || !drawingWindow->Block())
        return false;
    // A negative code means that the parameter names no symbology, and the drawing keeps the one
    // it has.
    if (const int32_t code = cmdBarcodeCodeOfParam(param); code >= 0)
        drawing->SetBarcodeType(code);
    // Going back to step 1 drops a first corner already picked; the next click overwrites it.
    done = false;
    step = 1;
    const std::u16string prompt = std::u16string(GetCaption()) + u" (" +
                                  std::u16string(BarcodeName(drawing->BarcodeType()).substr(0, kBarcodeNameShown)) +
                                  u")";
    window->SetPrompt(prompt.c_str());
    // A restart from the menu keeps the block held since the first start.
    if (HeldBlock() != drawingWindow->Block())
        HoldQuiet(*drawingWindow->Block());
    return true;
}

// Takes the second pick. The barcode is made quietly, brought up to date and then reported by
// hand, so that listeners hear of it once and in its finished state.
bool CCmd_BARCODE::AddBarcode(const CGePoint& point)
{
    ZvWindow* drawingWindow = DrawingWindow();
    ZvDbBlock* block = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!block)
        return false;
    const int32_t type = CurrentType();
    // OnMouseMove computes the span with the same call, so the rectangle previewed is the one
    // added here.
    const CmdBarcodeSpan span = cmdBarcodeSpan(first, point, cmdBarcodeIsSquare(type));
    // Holds back the report during creation, because the barcode is not yet updated and the
    // block's extents do not include it; OnEntityAdded below gives the report instead.
    block->skipNextReport = true;
    ZvDbBarcode* made = entAddBarcode(*block, type, span.centre, span.width, span.height, 0.0, kCmdBarcodeContent, 0.0);
    if (!made) {
        // Nothing consumed the flag: the next entity of the block is reported as usual.
        block->skipNextReport = false;
        // The step stays 2 and the first corner is kept, so another second point or another
        // symbology can follow.
        return false;
    }
    // The order matters: the extents are taken from the updated barcode, and the report and the
    // window's refresh come after both.
    made->Update();
    block->UpdateExtents(made);
    block->Drawing().OnEntityAdded(*made, true);
    drawingWindow->UpdateFromBlock(nullptr);
    done = true;
    EndOnRButtonDown();
    return true;
}

void CCmd_BARCODE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (step == 1) {
        first = point;
        window->SetLastPoint(&point);
        step = 2;
        window->RestoreBackBuffer();
        return;
    }
    if (step == 2)
        AddBarcode(point);
}

void CCmd_BARCODE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point);
        return;
    }
    if (step != 2)
        return;
    const CmdBarcodeSpan span = cmdBarcodeSpan(first, point, cmdBarcodeIsSquare(CurrentType()));
    wndDrawCross(*window, canvas, first, 2);
    // The line follows the cursor itself, while the rectangle ends at the corner computed by the
    // span, which a square symbology may put elsewhere.
    wndDrawLine(*window, canvas, first, point);
    wndDrawRectXY(*window, canvas, first.x, first.y, span.corner.x, span.corner.y);
    const std::u16string shown = u"@ " + FormatLength(span.width) + u", " + FormatLength(span.height);
    window->SetCursorText(shown.c_str());
}

int32_t CCmd_BARCODE::TrackMenu(const WndPixel& pixel)
{
    const int32_t current = CurrentType();
    std::vector<YqMenuItem> items;
    if (step == 2) {
        items.push_back(cmdBarcodeIsSquare(current) ? wndMenuItem(kBarcodeMenuSize, u"BARC_MENU_SIZE")
                                                    : wndMenuItem(kBarcodeMenuDims, u"BARC_MENU_DIMS"));
        items.push_back(wndMenuSeparator());
    }
    for (const CmdBarcodeKind& listed : kCmdBarcodeKinds)
        items.push_back(
            {listed.menuItem, std::u16string(BarcodeName(listed.code)), listed.code == current ? kMfChecked : 0u});
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"));
    return TrackMenuItems(pixel, items, CmdMenuSwallow::Keep);
}

void CCmd_BARCODE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const int32_t answer = TrackMenu(pixel);
    if (answer == kCmdMenuExit) {
        EndOnRButtonDown();
        return;
    }
    // An answer without a symbology, such as the size item of the second step, gives a negative
    // code and leaves the run as it was.
    const int32_t code = cmdBarcodeCodeOfItem(answer);
    ZvWindow* drawingWindow = DrawingWindow();
    ZvDbDrawing* drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr;
    if (code < 0 || !drawing)
        return;
    // Set before Start, which builds the prompt from the drawing's type and returns the run to its
    // first pick.
    drawing->SetBarcodeType(code);
    Start(0);
}

void CCmd_BARCODE::Finish()
{
    FinishRun();
    window->Redraw();
    window->Focus();
}

std::unique_ptr<CBaseCmd> cmdMakeBarcode(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_BARCODE>(window, entry);
}
