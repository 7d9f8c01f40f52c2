// The drawing window's clip-rectangle operations: colouring the unselected ones, deleting the
// selected ones after a question, and putting their polylines on the clipboard.
#include "engine/window/wnd_cliprects.h"

#include "engine/annotations/ann_crect.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_window.h"

#include <vector>

namespace {

// The low 24 bits of the drawing's colour, as red, green and blue.
constexpr uint32_t kClipRectRgbMask = 0xFFFFFF;

bool ClipRectShown(const ZvDbEntity& entity)
{
    // An entity without a layer counts as being on a visible one.
    const ZvDbLayer* layer = entity.Layer();
    return !entity.IsDeleted() && !entity.IsHidden() && (!layer || layer->IsVisible());
}

bool ClipRectTouches(const CGeRect& a, const CGeRect& b)
{
    // The comparisons include the edges, so a box ending at x = 10 touches one that starts at 10.
    // Both boxes must have left <= right and bottom <= top.
    return a.left <= b.right && a.right >= b.left && a.bottom <= b.top && a.top >= b.bottom;
}

// The selected live clip rectangles of the block.
std::vector<const ZvDbClipRect*> SelectedClipRects(const ZvDbBlock& block)
{
    // The pointers refer to the block's own entities, so use the list before anything erases them.
    std::vector<const ZvDbClipRect*> out;
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode()) {
        const ZvDbClipRect* rect = annAsClipRect(node->entity);
        if (rect && !rect->IsDeleted())
            out.push_back(rect);
    }
    return out;
}

} // namespace

std::u16string wndClipRectsQuestion(std::u16string_view languageText, int32_t count)
{
    // The translated text serves as the format only if it takes exactly one integer, since the
    // count is the sole argument passed. Otherwise the English text is used.
    const std::u16string_view format = yqFormatTakesOne(languageText, u"diuxXo") ? languageText : yqEnglishText(kWndClipRectsAskKey);
    return yqFormatPrintf(format, {count});
}

int32_t ZvWindow::ColourClipRects(WndCanvas& canvas)
{
    if (!block)
        return 0;
    // Drops the top byte: 0x12345678 becomes 0x345678.
    const YqColour colour = block->Drawing().settings.clipRectColor & kClipRectRgbMask;
    const WndCanvasStateScope kept(canvas);
    // Solid while clip rectangles are being edited, dotted otherwise.
    canvas.SelectPen(canvas.MakePen({clipEditMode ? kWndPsSolid : kWndPsDot, 1, colour}));
    canvas.SetBkTransparent(true);
    int32_t selected = 0;
    for (ZvDbEntity* entity = block->FirstEntity(); entity; entity = entity->NextEntity()) {
        if (entity->TypeCode() != kEntTypeClipRect || !ClipRectShown(*entity))
            continue;
        // Selected rectangles are counted before the test against the visible area, so those
        // scrolled out of view count as well; hidden and deleted ones were skipped above. The
        // result is this count, not the number painted.
        if (entity->IsSelected()) {
            ++selected;
            continue;
        }
        if (ClipRectTouches(entity->Extents(), visible))
            PaintEntity(canvas, *entity, 1, nullptr);
    }
    return selected;
}

bool ZvWindow::DeleteClipRects()
{
    if (!block || !clipEditMode)
        return false;
    const int32_t count = block->CountSelectedEntities();
    if (count <= 0)
        return false;
    const std::u16string question = wndClipRectsQuestion(yqLangText(kWndClipRectsAskKey), count);
    const bool yes = ShowMessage(kMbYesNo | kMbIconQuestion, question) == kIdYes;
    if (yes) {
        CUndoManager& undo = block->Drawing().UndoManager();
        // One group encloses the whole erase, so rectangles deleted together form a single undo
        // step.
        undo.BeginGroup();
        block->SelErase();
        undo.EndGroup();
        Cancel(false);
        Redraw();
    }
    // Reached after either answer, because the message box has taken the focus.
    Focus();
    return yes;
}

bool ZvWindow::CopyPlines(const CPlineSet& plines)
{
    // An empty set returns before the clipboard is opened, so its present content is kept.
    if (!plines.First())
        return false;
    // A clipboard that could not be opened and a block that was not taken both come back as false.
    return wndClipboardPutFramed(view, kPlinesClipboardFormat,
                                 [&plines](std::span<uint8_t> out) { return gePlinesSaveBlock(plines, out); }) ==
           WndClipPut::Set;
}

bool ZvWindow::CopyClipRectPlines()
{
    if (!block)
        return false;
    // One set is handed to GetPlines for each selected rectangle, so a single put carries them
    // all. With no rectangle selected it stays empty and CopyPlines refuses it.
    CPlineSet plines;
    for (const ZvDbClipRect* rect : SelectedClipRects(*block)) {
        const CGeRect box = rect->Box();
        block->GetPlines(plines, &box, rect->Angle());
    }
    if (!CopyPlines(plines))
        return false;
    // Cancel comes only after a successful put; after a failure the selection is left alone and
    // the copy can be tried again.
    Cancel(false);
    return true;
}
