// PRINT and RASTER.
#include "engine/commands/cmd_print.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_page.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_raster_params.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Two corners picked in the window: the rectangle they span once the second is not the first.
class CornerPick {
public:
    void Reset() { first.reset(); }
    std::optional<CGeRect> Take(const CGePoint& point)
    {
        // The first pick is only remembered; nothing is returned until a second one completes the
        // rectangle.
        if (!first) {
            first = point;
            return std::nullopt;
        }
        // The corners may come in any order: picks at (5, 1) and (2, 7) give left 2, bottom 1,
        // right 5, top 7.
        const CGeRect rect{std::min(first->x, point.x), std::min(first->y, point.y), std::max(first->x, point.x),
                           std::max(first->y, point.y)};
        // Both sides need a length, so a second pick straight above or beside the first is refused
        // as well. The first corner is kept then, and the next click is tried as the second one.
        // The negated comparisons also refuse NaN.
        if (!(rect.right > rect.left) || !(rect.top > rect.bottom))
            return std::nullopt;
        first.reset();
        return rect;
    }

private:
    std::optional<CGePoint> first;
};

// Runs as a loop around the Print dialog: DialogStep opens it and acts on the answer, and a
// request for an area keeps the command alive until two corners are picked, after which the dialog
// opens again. The parameters belong to the window, not to the command, so they outlast the run.
class CCmd_PRINT final : public CBaseCmd {
public:
    CCmd_PRINT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
        : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
    {
    }

    bool Start(int32_t param) override
    {
        ZvWindow* drawing = DrawingWindow();
        if (!drawing)
            return false;
        // Parameter 1 prints at once with the window's current parameters, without the dialog;
        // false is returned because no picks are to follow.
        if (param == 1) {
            Print(*drawing, drawing->printParams.params);
            return false;
        }
        return DialogStep();
    }

    void OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool) override
    {
        ZvWindow* drawing = DrawingWindow();
        const std::optional<CGeRect> area = corners.Take(point);
        if (!drawing || !area)
            return;
        // The area goes into the window's own parameters, the same record DialogStep hands to the
        // dialog, so the reopened dialog already has it.
        drawing->printParams.params.rect = *area;
        // True means that another area is to be picked; on false no further click is wanted and
        // the run is ended from here.
        if (!DialogStep())
            EndOnRButtonDown();
    }

    void OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour) override
    {
        ShowCursorCoords(point);
    }

private:
    static void Print(ZvWindow& drawing, const ZvPrintParams& params)
    {
        ZvPrinterSetup& setup = wndPrinterSetup();
        // The shared pointer is copied so that the printer stays alive until PrintPage returns,
        // even if the setup is given another one meanwhile.
        const std::shared_ptr<WndPrinter> printer = setup.dialog.printer;
        if (!printer) {
            drawing.ShowMessage(kMbIconError, yqLangText(u"CMD_PRINT_NOPRINTER"));
            return;
        }
        std::u16string caption;
        if (drawing.Block() && drawing.Block()->Page())
            caption = drawing.Block()->Page()->Caption();
        const std::u16string file = drawing.Block() ? drawing.Block()->Drawing().FileName() : std::u16string();
        // Without a file name the page caption alone names the document. The name goes into the
        // shared setup, so it has to be set before PrintPage is called.
        setup.docName = file.empty() ? caption : yqFileName(file, true) + u" - " + caption;
        drawing.PrintPage(*printer, params);
    }

    static void Preview(ZvWindow& drawing, const ZvPrintParams& params)
    {
        CGeRect paper;
        wndPreviewPaperRect(params, paper);
        drawing.StartPrintPreview();
        drawing.ZoomRect(paper, true);
        drawing.Redraw();
        // The keys that end the preview (Esc) or print it (Enter) go to the window, not to
        // whichever window the closed dialog gave the focus back to.
        drawing.Focus();
    }

    // The dialog, and what its answer asks for: true while the window's corners are picked.
    bool DialogStep()
    {
        ZvWindow* drawing = DrawingWindow();
        if (!drawing)
            return false;
        ZvPrintParams& params = drawing->printParams.params;
        lastAnswer = wndDialogs().Open(kCmdPrintDialog, *window, params, 0);
        // The window may be gone once the dialog returns. Both drawing and params, which refers
        // into the window, may be used only after this check.
        if (!wndIsLive(drawing))
            return false;
        if (lastAnswer == kCmdPrintAnswerPrint)
            Print(*drawing, params);
        else if (lastAnswer == kCmdPrintAnswerPreview)
            Preview(*drawing, params);
        // Picking is the one answer that leaves stop unset. Reset drops a corner left over from
        // before, so the next click counts as the first.
        if (lastAnswer == kCmdPrintAnswerPick) {
            corners.Reset();
            return true;
        }
        stop = true;
        return false;
    }

    intptr_t lastAnswer = 0;
    CornerPick corners;
};

// Works through the same dialog and pick loop as CCmd_PRINT, but the parameters are a member of
// the command: what was entered before a pick is still there when the dialog opens again.
class CCmd_RASTERIZE final : public CBaseCmd {
public:
    CCmd_RASTERIZE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
        : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
    {
        wndInitPictureFileRecord(params);
    }

    bool Start(int32_t /*param*/) override { return DialogStep(); }

    void OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool) override
    {
        const std::optional<CGeRect> area = corners.Take(point);
        if (!area)
            return;
        params.area = *area;
        if (!DialogStep())
            EndOnRButtonDown();
    }

    void OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour) override
    {
        ShowCursorCoords(point);
    }

private:
    // The dialog, then the render or the pick it asks for: true while the corners are picked.
    bool DialogStep()
    {
        ZvWindow* drawing = DrawingWindow();
        if (!drawing)
            return false;
        const intptr_t answer = wndDialogs().Open(kCmdRasterDialog, *window, params, 0);
        if (!wndIsLive(drawing))
            return false;
        if (answer == kCmdRasterAnswerPick) {
            corners.Reset();
            return true;
        }
        // Set before rendering, so the command ends whether or not the file could be written.
        stop = true;
        if (answer == kCmdRasterAnswerRender)
            Render(*drawing);
        return false;
    }

    void Render(ZvWindow& drawing)
    {
        const CGeRect& area = params.area;
        // An all-zero area stands for the visible part of the view. A picked area cannot be
        // mistaken for it, because CornerPick returns only rectangles with width and height above
        // 0.
        const bool whole = area.left == 0.0 && area.bottom == 0.0 && area.right == 0.0 && area.top == 0.0;
        const CGeRect rect = whole ? drawing.View().visible : area;
        // When the resolution yields no dot size, the view's current pixel size is used instead.
        const double size = wndRasterDotSize(params.resolution).value_or(drawing.View().pixelSize);
        // Reads up to the first zero character, so the name buffer must be terminated.
        const std::u16string fileName(params.fileName.data());
        if (drawing.RasterizeToFile(rect, fileName, false, false, size))
            window->ShowMessage(kMbIconInformation, yqFormatPrintf(yqLangText(u"RASTER_OK"), {fileName}));
        else
            window->ShowMessage(kMbIconError, yqLangText(u"RASTER_ERROR"));
    }

    ZvRasterParams params;
    CornerPick corners;
};

// Gives each class a plain function that can be stored as its maker.
template <class Command> std::unique_ptr<CBaseCmd> MakeCommand(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry);
}

} // namespace

void cmdRegisterPrintCommands()
{
    wndSetCmdMaker(CAD_CMD_PRINT, MakeCommand<CCmd_PRINT>);
    wndSetCmdMaker(CAD_CMD_RASTERIZE, MakeCommand<CCmd_RASTERIZE>);
}
