// Drawing windows through the interface: the base point of typed input, the paper sheet and the
// magnifier, and the hover text.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/database/db_paper.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

namespace {

// The window tested (code 1, result 0 on failure), then the action; the window is repainted when
// the action took the change.
template <class Act> int32_t ChangeOf(ZVHANDLE hZvWnd, Act act)
{
    ZvWindow* window = apiCheckWindow(hZvWnd);
    if (!window)
        return 0;
    // A zero from the action leaves the window unpainted and goes back to the host as the result,
    // so an action must return non-zero whenever it changed something that is drawn.
    const int32_t result = act(*window);
    if (result)
        window->Redraw();
    return result;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvWndSetBasePoint(ZVHANDLE hZvWnd, int32_t bState, double X, double Y)
{
    return apiGuard(0, [&] {
        return ChangeOf(hZvWnd, [&](ZvWindow& w) {
            const CGePoint base{X, Y};
            // With bState zero a null pointer is passed and X and Y are ignored; otherwise the
            // point goes in as given, without a range check.
            w.SetLastPoint(bState ? &base : nullptr);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndPaperEnable(ZVHANDLE hZvWnd, int32_t bEnable)
{
    return apiGuard(0, [&] {
        return ChangeOf(hZvWnd, [&](ZvWindow& w) {
            w.drawPaper = bEnable != 0;
            // Switching the sheet on also makes the paper the print area. Switching it off clears
            // only the flag: the area stays kPrintAreaPaper.
            if (w.drawPaper)
                w.printParams.params.area = kPrintAreaPaper;
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndPaperSetSize(ZVHANDLE hZvWnd, int32_t Size, int32_t Orient)
{
    return apiGuard(0, [&] {
        return ChangeOf(hZvWnd, [&](ZvWindow& w) {
            // Zero and negative codes are turned away before the paper is touched.
            if (Size <= 0)
                return 0;
            // A reference, so the lookup by code and the orientation below both change the
            // window's own print parameters.
            ZvPaper& paper = w.printParams.paper;
            // The unlimited code is no paper of the table, but a paper all the same.
            if (!dbPaperSetByCode(paper, Size) && Size != CAD_PAPER_UNLIMITED)
                return 0;
            // Reached only with an accepted size, the unlimited one included. Any non-zero Orient
            // means landscape, so -1 and 1 give the same sheet.
            paper.orientation = Orient != 0 ? CAD_PAPER_LANDSCAPE : CAD_PAPER_PORTRAIT;
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndPaperSetSize2(ZVHANDLE hZvWnd, double Width, double Height)
{
    return apiGuard(0, [&] {
        // The answer of dbPaperSetBySize decides both the result and the repaint. The orientation
        // is not set here, unlike in zvWndPaperSetSize.
        return ChangeOf(hZvWnd, [&](ZvWindow& w) { return dbPaperSetBySize(w.printParams.paper, Width, Height) ? 1 : 0; });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndPaperSetPos(ZVHANDLE hZvWnd, double Left, double Bottom)
{
    return apiGuard(0, [&] {
        return ChangeOf(hZvWnd, [&](ZvWindow& w) {
            w.printParams.paperOrigin = {Left, Bottom};
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndMagnifier(ZVHANDLE hZvWnd, int32_t bOn, int32_t Width, int32_t Height, int32_t Zoom,
                                               int32_t Flags)
{
    return apiGuard(0, [&] {
        return ChangeOf(hZvWnd, [&](ZvWindow& w) {
            w.SetMagnifier(bOn != 0, Height, Width, Zoom, Flags);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndHoverText(ZVHANDLE hZvWnd, const ZVCHAR* szText, int32_t X, int32_t Y,
                                               int32_t Align)
{
    return apiGuard(0, [&] {
        // This export tests the window itself instead of going through ChangeOf, so no full
        // repaint is asked for here.
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        window->SetHoverText(reinterpret_cast<const char16_t*>(szText), X, Y, Align);
        return 1;
    });
}
