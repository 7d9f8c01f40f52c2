// The canvas-state scope: whatever a painting routine selects and sets, and however it is left,
// the canvas has its pen, brush, font and text settings back afterwards; and the kept value of a
// field likewise.
#include "engine/base/yqkeep.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_canvas_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Checks that scope objects put back what they saved, for a canvas and for a single field, on a
// normal return and on an exception. PaintEverythingElse sets each of the values gathered here
// under a WndCanvasStateScope, and the test compares a reading from before the call with one from
// after it. Pens, brushes and fonts are held by address, so a different object that merely looks
// the same would fail.
struct CanvasStateSeen {
    const WndPen* pen;
    const WndBrush* brush;
    const WndFont* font;
    YqColour text;
    YqColour bk;
    bool transparent;
    int32_t align;
};

CanvasStateSeen SeeCanvasState(const WndCanvas& canvas)
{
    return {&canvas.CurrentPen(), &canvas.CurrentBrush(), canvas.CurrentFont(), canvas.TextColor(),
            canvas.BkColor(),     canvas.BkTransparent(), canvas.TextAlign()};
}

void ExpectSameState(const CanvasStateSeen& a, const CanvasStateSeen& b)
{
    EXPECT_EQ(a.pen, b.pen);
    EXPECT_EQ(a.brush, b.brush);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.bk, b.bk);
    EXPECT_EQ(a.transparent, b.transparent);
    EXPECT_EQ(a.align, b.align);
}

void PaintEverythingElse(WndCanvas& canvas, bool thenThrow)
{
    // Comes before the first change, as it can give back just what it finds; its destructor also
    // runs when the exception below unwinds the function.
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsDot, 3, 0x0000FF}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, 0x00FF00}));
    canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
    canvas.SetTextColor(0x123456);
    canvas.SetBkColor(0x654321);
    // Turned round instead of set to a fixed value, so it differs from the caller's setting
    // whichever that is.
    canvas.SetBkTransparent(!canvas.BkTransparent());
    canvas.SetTextAlign(kWndTaRight | kWndTaBottom);
    if (thenThrow)
        throw std::runtime_error("painting failed");
}

} // namespace

TEST(WndCanvasState, TheScopePutsSelectionsAndTextSettingsBackWhetherLeftNormallyOrByAnException)
{
    for (const bool thenThrow : {false, true}) {
        SCOPED_TRACE(thenThrow ? "thrown" : "returned");
        WndRecordingCanvas canvas;
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, 0x0A0B0C}));
        canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, 0x0C0B0A}));
        canvas.SetTextColor(0x111111);
        canvas.SetBkTransparent(true);
        // No font was selected, so this also covers going back to the canvas's initial one.
        const CanvasStateSeen before = SeeCanvasState(canvas);
        if (thenThrow)
            EXPECT_THROW(PaintEverythingElse(canvas, true), std::runtime_error);
        else
            PaintEverythingElse(canvas, false);
        ExpectSameState(SeeCanvasState(canvas), before);
    }
}

TEST(WndCanvasState, AKeptFieldHasItsValueBackAndTheScopeSeesTheOneItSet)
{
    int32_t field = 7;
    {
        const YqKeep<int32_t> kept(field, 9);
        EXPECT_EQ(field, 9);
        EXPECT_EQ(kept.Saved(), 7);
        // Changed again inside the scope: the field must go back to 7, the value from before the
        // scope, and not to the 9 the scope set.
        field = 11;
    }
    EXPECT_EQ(field, 7);
    try {
        // With one argument the value is saved and the field left as it is.
        const YqKeep<int32_t> kept(field);
        field = 13;
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(field, 7);
}
