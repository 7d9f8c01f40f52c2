// CBaseWnd: the middle layer of every drawing window, on the view transform. It owns the child
// view window of class "ClassBaseWnd", the mouse, cursor, selection and command state, the
// colours and cursor settings, and declares the window operations that the drawing window
// implements, in their fixed order.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqlist.h"
#include "engine/base/yqpixel.h"
#include "engine/database/db_event.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_records.h"
#include "engine/window/wnd_scrollbars.h"
#include "engine/window/wnd_tabs.h"
#include "engine/window/wnd_util.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class ZvDbDrawing;

class CBaseCmd;
class CYqBaseTab;

inline constexpr uint32_t kWndValidity = 0x23B7319;

// Frozen states: while frozen only painting is handled.
inline constexpr int32_t kWndNotFrozen = 0;
inline constexpr int32_t kWndFrozen = 2;

// Selection states.
inline constexpr int32_t kWndSelectNone = 0;
inline constexpr int32_t kWndSelectPick = 1;
inline constexpr int32_t kWndSelectBox = 2;

// The last pick when there is none.
inline constexpr double kWndNoPick = -12345.678;
inline constexpr int32_t kWndNoPickPixel = -12345678;

inline constexpr size_t kWndRecentCmds = 21;

inline constexpr YqColour kWndCursorColourStart = 0x9BE1CD;
inline constexpr YqColour kWndForeColourStart = 0xFFFFFF;
inline constexpr YqColour kWndInfoBgColourStart = 0xC8FFFF;
inline constexpr int32_t kWndCursorSizeStart = 100;
inline constexpr int32_t kWndCursorSizeMin = 3;
inline constexpr int32_t kWndCursorSizeMax = 100;
// A negative cursor size is the arms' length in pixels.
inline constexpr int32_t kWndCursorPixelsMin = -1000;
inline constexpr int32_t kWndCursorPixelsMax = -5;
inline constexpr int32_t kWndMeasLineSizeMax = 10;
inline constexpr int32_t kWndMeasFontSizeMin = 5;
inline constexpr int32_t kWndMeasFontSizeMax = 50;

inline constexpr int32_t kWndPropRulers = 320;
// The raster modes: painting the screen, a colour image, a monochrome image.
inline constexpr int32_t kWndRasterScreen = 0;
inline constexpr int32_t kWndRasterColour = 1;
inline constexpr int32_t kWndRasterMono = 2;
// The background and foreground colours while the machine emulator shows.
inline constexpr YqColour kWndEmulatorBg = 0xFFFFFF;
inline constexpr YqColour kWndEmulatorFore = 0xC8C8C8;

class CBaseWnd : public CCoordSpace {
public:
    // A null module means the engine's own. The view window is made in the parent; without one
    // (or with a bad size) the object is still built, with no view window and window style 0.
    CBaseWnd(WndNativeHandle moduleInstance, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t styleFlags,
             YqWindowHandle parent);
    ~CBaseWnd() override;

    // The window operations (the view-changed operation comes from the view transform). Here
    // they do nothing; the drawing window implements them.
    virtual void PaintDrawing(WndCanvas& /*canvas*/, int32_t /*mode*/) {}
    virtual bool SnapPoint(const CGePoint& /*point*/, CGePoint& /*snapped*/, bool /*click*/) { return false; }
    virtual bool OnMenuCommand(int32_t /*id*/, int32_t /*code*/) { return false; }
    virtual bool OnMouseMove(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
    {
        return false;
    }
    virtual bool OnLButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
    {
        return false;
    }
    virtual bool OnLButtonUp(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
    {
        return false;
    }
    virtual bool OnLButtonDblClk(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
    {
        return false;
    }
    virtual void OnRButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual bool OnRButtonUp(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
    {
        return false;
    }
    virtual bool OnKeyDown(uint32_t /*key*/, uint32_t /*keyFlags*/, bool /*shift*/, bool /*ctrl*/) { return false; }
    virtual void OnTimer(uintptr_t /*id*/) {}
    // esc: set for the Esc key, clear for every other cancel.
    virtual void OnEscape(bool /*esc*/) {}
    virtual bool OnOpenBlock(const CYqBaseTab* /*tab*/) { return false; }
    virtual void ExeLayoutCmd() {}
    virtual bool DrawCursor(WndCanvas& /*canvas*/, YqColour /*colour*/, const CGePoint& /*point*/,
                            const WndPixel& /*pixel*/, CBaseCmd* /*command*/, bool full)
    {
        return full;
    }
    virtual bool PickSelect(const CGeRect& /*box*/, bool /*shift*/, bool /*ctrl*/) { return false; }
    virtual void BoxSelect(const CGeRect& /*box*/, bool /*crossing*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual bool GripHitTest(const CGeRect& /*box*/, bool /*shift*/, bool /*ctrl*/) { return false; }
    virtual void GripApply(const CGePoint& /*point*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void GripDrawDrag(WndCanvas& /*canvas*/, YqColour /*colour*/, const CGePoint& /*point*/, bool /*shift*/,
                              bool /*ctrl*/)
    {
    }
    virtual bool TrackAlign(bool initial, bool& horizontal, bool& vertical)
    {
        horizontal = initial;
        vertical = initial;
        return false;
    }
    virtual bool OsnapMenu(int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool CanExecute(int32_t /*id*/) { return true; }
    virtual void OnCommandEnded(int32_t /*id*/) {}
    virtual bool ExeBuiltinCmd(int32_t /*id*/, int32_t /*param*/) { return false; }
    virtual void OnRulerCorner() {}

    bool IsValid() const { return validity == kWndValidity; }
    // The view window exists (it may have been destroyed by its parent since).
    bool HasView() const { return view != nullptr && wndPlatform().IsWindow(view); }

    // Utilities the other parts of the window share (wnd_util.cpp).
    // Takes the keyboard focus when the view lacks it; with no command the selection state
    // follows the selection switch.
    void Focus();
    void ApplyCursor();
    // 0 none, 1..6 the engine's cursors, 7 the hand, 8 the arrow, 9..19 refused, any other
    // value a cursor handle of the host.
    bool SetCursorKind(intptr_t kind);
    bool LoadBackImage(std::u16string_view path);
    void UpdateBackImageFlag(bool show);
    void Redraw();
    // Copies the back buffer to the screen, removing rubber bands and cursor marks.
    void RestoreBackBuffer();
    void UpdateScrollBars();
    // The key's text between two blanks; null clears it.
    void SetCursorText(const char16_t* key);
    void SetPrompt(const char16_t* key);
    // The prompt line (SetPrompt).
    const WndText& Prompt() const { return prompt; }
    void GetCursorInfo(WndPixel& pixel, CGePoint& point) const;
    void GetPickBox(CGeRect& box) const;
    // The step behind Esc and behind every operation that leaves the current interaction; esc is
    // set only for the Esc key.
    void Cancel(bool esc = false);
    // A message box over the window through the answer seam, the window held busy while it is up.
    int32_t AskMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t style);
    // A message box with the engine's caption over the view window; the pressed button.
    int32_t ShowMessage(uint32_t style, std::u16string_view text);
    void ResetLastPick();
    // Null forgets the last and the previous point.
    void SetLastPoint(const CGePoint* point);
    bool GetLastPoint(CGePoint& out) const;
    void ResetCursorText();
    // The mouse (the message handlers of wnd_msg_input.cpp write it): the cursor's drawing point,
    // snapped, and its pixel; whether the view holds the focus (Focus, OnSetFocus) and whether
    // the mouse left it; the pan under way and the pixel it last moved from.
    const CGePoint& CursorPoint() const { return cursorPoint; }
    const WndPixel& MousePos() const { return mousePos; }
    // The cursor on a drawing point, its pixel following (as a snapped point moves it).
    void MoveCursorTo(const CGePoint& point);
    bool Focused() const { return hasFocus; }
    bool MouseOutside() const { return mouseOutside; }
    bool Panning() const { return panning; }
    const WndPixel& PanAnchor() const { return panAnchor; }
    // The pan by the mouse from the pixel: the mouse captured and the hand shown until EndPan.
    void StartPan(int32_t x, int32_t y);
    void EndPan();
    // The last left click; kWndNoPick and kWndNoPickPixel when there is none (ResetLastPick).
    const CGePoint& LastPick() const { return lastPick; }
    const WndPixel& LastPickPixel() const { return lastPickPixel; }
    // The point lies farther than the given number of pixels from the last pick; always when
    // there is none.
    bool FartherFromPick(const CGePoint& point, double pixels) const;
    // The selection: its switch (off, the left button pans), its state (kWndSelect...), the
    // corner a selection box started from, and a grip dragged.
    bool SelectEnabled() const { return selectEnabled; }
    void SetSelectEnabled(bool on) { selectEnabled = on; }
    int32_t SelectState() const { return selectState; }
    const CGePoint& BoxAnchor() const { return boxAnchor; }
    bool GripDrag() const { return gripDrag; }
    // The state while no command runs: picking with the switch on, none with it off.
    void FollowSelectSwitch() { selectState = selectEnabled ? kWndSelectPick : kWndSelectNone; }
    // No picking: a command or a taken handle has the clicks.
    void StopSelecting() { selectState = kWndSelectNone; }
    // Picking again, after a box or a grip.
    void StartPicking() { selectState = kWndSelectPick; }
    void StartSelectBox(const CGePoint& anchor);
    // A grip taken stops picking until it is put down.
    void StartGripDrag();
    void EndGripDrag() { gripDrag = false; }
    // The base point of relative input (SetLastPoint) and the one before it.
    const WndLastPoint& LastPoint() const { return lastPoint; }
    const WndLastPoint& PrevLastPoint() const { return prevLastPoint; }
    // Set when a popup menu opened over the view, so the click that picks its item is swallowed.
    bool NextClickIgnored() const { return ignoreNextClick; }
    void IgnoreNextClick() { ignoreNextClick = true; }
    void AcceptNextClick() { ignoreNextClick = false; }
    // Shift with the right button opens the object snap menu.
    bool OsnapMenuEnabled() const { return osnapMenu; }
    void SetOsnapMenuEnabled(bool on) { osnapMenu = on; }
    // Cursors and their settings (wnd_cursor.cpp). The arrow cursor is the one shown in the
    // view; the kind says how it was chosen (SetCursorKind).
    WndNativeHandle ArrowCursor() const { return arrowCursor; }
    WndNativeHandle HandCursor() const { return handCursor; }
    intptr_t CursorKind() const { return cursorKind; }
    // A cursor handle of the host or one of the engine's cursors; the kind stays as it was.
    void SetArrowCursor(WndNativeHandle cursor) { arrowCursor = cursor; }
    bool CursorArrow() const { return cursorArrow; }
    bool CursorCross() const { return cursorCross; }
    // The arrow and the crosshair are never switched off both: switching off the one still on
    // is refused.
    bool SetCursorArrow(bool on);
    bool SetCursorCross(bool on);
    // The crosshair without that rule: a command hides it while it draws its own marks and puts
    // back what it found.
    void StoreCursorCross(bool on) { cursorCross = on; }
    // The machine emulator's cursor: the arrow without the crosshair.
    void ShowArrowOnly();
    int32_t CursorSize() const { return cursorSize; }
    // 3..100 (100: across the whole view), or -1000..-5 (the arms' length in pixels).
    bool SetCursorSize(int32_t size);
    YqColour CursorColour() const { return colorCursor; }
    void SetCursorColour(YqColour colour) { colorCursor = colour; }
    // The text beside the cursor, between two blanks (SetCursorText, ResetCursorText).
    const WndText& CursorText() const { return cursorText; }
    void SetMagnifier(bool shown, int32_t height, int32_t width, int32_t zoomIndex, int32_t flags);
    void PaintMagnifier(WndCanvas& canvas);
    bool HitMagnifier() const;

    // Colours and display settings: the view's background and foreground, the paper's fill and
    // border, the information boxes' background, border and text, the coordinates beside the
    // cursor and the marks of the measuring commands.
    YqColour ColorBg() const { return colorBg; }
    void SetColorBg(YqColour colour) { colorBg = colour; }
    YqColour ColorFore() const { return colorFore; }
    void SetColorFore(YqColour colour) { colorFore = colour; }
    YqColour PaperColor1() const { return paperColor1; }
    void SetPaperColor1(YqColour colour) { paperColor1 = colour; }
    YqColour PaperColor2() const { return paperColor2; }
    void SetPaperColor2(YqColour colour) { paperColor2 = colour; }
    YqColour InfoBg() const { return infoBg; }
    void SetInfoBg(YqColour colour) { infoBg = colour; }
    YqColour InfoBorder() const { return infoBorder; }
    void SetInfoBorder(YqColour colour) { infoBorder = colour; }
    YqColour InfoText() const { return infoText; }
    void SetInfoText(YqColour colour) { infoText = colour; }
    bool CoordsShown() const { return showCoords; }
    void SetCoordsShown(bool shown) { showCoords = shown; }
    const WndMeasureMarks& MeasureMarks() const { return measure; }
    void SetMeasurePointColour(YqColour colour) { measure.pointColour = colour; }
    void SetMeasureLineColour(YqColour colour) { measure.lineColour = colour; }
    // 0..kWndMeasLineSizeMax pixels.
    bool SetMeasureLineSize(int32_t size);
    // A font height of either sign, as GDI takes one (negative: the characters' height), of
    // kWndMeasFontSizeMin..kWndMeasFontSizeMax.
    bool SetMeasureFontSize(int32_t size);
    void SetMeasureFillArea(bool fill) { measure.fillArea = fill; }

    // Paint modes and display switches. Printing, the off-screen flag, the highlight of the
    // selection and the raster mode are lent to one paint by a WndPaintModeScope.
    bool Printing() const { return printing; }
    // Set while printing or rasterising lend the view to an off-screen paint: its changes are
    // told to no one.
    bool Offscreen() const { return offscreen; }
    // Selected entities are painted highlighted; off while rasterising.
    bool HighlightSel() const { return highlightSel; }
    int32_t RasterMode() const { return rasterMode; }
    // The print preview: its frames blink (timer 349) from its start to its end; the end also
    // stops a blink left running.
    bool PrintPreview() const { return printPreview; }
    void StartPrintPreview();
    void EndPrintPreview();
    // The machine emulator shows: the view's colours are the emulator's and only the view
    // commands run.
    bool EmulatorMode() const { return emulatorMode; }
    void SetEmulatorMode(bool on) { emulatorMode = on; }
    // The vertex marks of polylines (CAD_PROP_WND_BREAKPOINTS) and their numbers
    // (CAD_PROP_WND_BREAKPTNUMS).
    bool BreakPoints() const { return breakPoints; }
    void SetBreakPoints(bool on) { breakPoints = on; }
    bool BreakPointNums() const { return breakPointNums; }
    void SetBreakPointNums(bool on) { breakPointNums = on; }

    // The command registry (wnd_cmdreg.cpp): the window owns one object of every command.
    // Null, and the object destroyed, when the identifier is taken already.
    CBaseCmd* RegisterCommand(std::unique_ptr<CBaseCmd> command);
    void AddOneShotCommand(int32_t id, std::u16string_view name, std::u16string_view promptKey);
    CBaseCmd* FindCommand(int32_t id) const;
    // Ignoring case; the first in registration order.
    CBaseCmd* FindCommandByName(std::u16string_view text) const;
    // The command objects in registration order.
    const CYqList& Commands() const { return commands; }
    // The distance and area commands, painted while no command runs; null when not registered.
    CBaseCmd* DistCmd() const { return distCmd; }
    CBaseCmd* AreaCmd() const { return areaCmd; }

    // The message handlers' portable part (wnd_msg_input.cpp): client pixels, key flags as
    // Windows gives them (MK_SHIFT 4, MK_CONTROL 8). The window procedure (win32/) calls them.
    void OnSetFocus();
    void OnKillFocus();
    void OnMouseLeave();
    // Another window took the mouse: a pan, a selection box or a grip drag ends.
    void OnCaptureLost();
    // repaint: the cursor is drawn again after a paint, not moved.
    void WmMouseMove(uint32_t keyFlags, int32_t x, int32_t y, bool repaint);
    void WmMouseWheel(int32_t delta, int32_t screenX, int32_t screenY);
    void ZoomAtCentre(int32_t delta);
    void WmLButtonDown(uint32_t keyFlags, int32_t x, int32_t y);
    void WmLButtonUp(uint32_t keyFlags, int32_t x, int32_t y);
    void WmLButtonDblClk(uint32_t keyFlags, int32_t x, int32_t y);
    void WmRButtonDown(uint32_t keyFlags, int32_t x, int32_t y);
    void WmRButtonUp(uint32_t keyFlags, int32_t x, int32_t y);
    void WmMButtonDown(uint32_t keyFlags, int32_t x, int32_t y);
    void WmMButtonUp(uint32_t keyFlags, int32_t x, int32_t y);
    void WmKeyDown(uint32_t key, uint32_t keyFlags);
    void WmHScroll(int32_t code, int32_t position);
    void WmVScroll(int32_t code, int32_t position);
    // False for a timer the window does not know.
    bool WmTimer(uintptr_t id);

    // The run loop (wnd_cmdloop.cpp): true when the command ran or the view identifier was
    // done; false when refused, not found or queued behind the running command.
    bool ExeCommand(int32_t id, int32_t param);
    void AddRecentCommand(int32_t id);
    // The most recent identifiers first; 0 ends the list.
    const std::array<int32_t, kWndRecentCmds>& RecentCommands() const { return recentCmds; }
    // The command running in the window (an outer one while a nested one runs); null for none.
    CBaseCmd* CurrentCmd() const { return currentCmd; }
    // Above 0 while a command runs in the window or one of its message boxes, menus or dialogs is
    // open (WndBusyScope): their message loops deliver the host's messages, and the window must
    // outlive them.
    int32_t Busy() const { return busy; }
    // While the window is busy, the drawing it shows is held (ZvDbDrawing::HoldByWindow): the one
    // shown when the hold began and any it shows since. The drawings are held by handle.
    void HoldShownDrawing();
    // The drawing of the block shown; none for a window that shows no drawing.
    virtual ZvDbDrawing* ShownDrawing() const { return nullptr; }
    // While frozen only painting is handled (the window is made frozen; the drawing window
    // thaws it once it is whole).
    bool Frozen() const { return frozen == kWndFrozen; }
    void Freeze(bool on) { frozen = on ? kWndFrozen : kWndNotFrozen; }

    // Messages, painting and placement. The procedure of "ClassBaseWnd" hands each message to
    // the window in the view's user data, and the default procedure gets what it did not handle
    // (both in win32/).
    static intptr_t WndProc(YqWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Whether the message was handled; one for another window is not, and while frozen only
    // painting is.
    bool Dispatch(YqWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Paints the frame into the back buffer, keeps a copy of its bits and shows it.
    void WmPaint();
    void CreateBackBuffer();
    // Places the view, its frames and the tab strip in the area; false without a view window.
    bool Resize(int32_t x, int32_t y, int32_t width, int32_t height);
    // The caption of every message box of the engine (at most 31 characters are kept).
    static void SetMessageCaption(std::u16string_view text);
    // Tells the host that the rulers were switched (CAD_EVENT_WNDPROP with CAD_PROP_WND_RULERS).
    void FireRulersChanged(uint8_t first, uint8_t second);
    // Asks the left, top and right frames for a paint, without erasing.
    void InvalidateFrames();
    // The print preview's frames (paper, printable area, print area), with their text; without it
    // they are inverted in a dark pen, so drawing them twice leaves the picture as it was.
    void PaintPreviewFrame(WndCanvas& canvas, bool withText);
    // Timer 349: the frames inverted over the picture, then the picture again.
    void BlinkPreviewFrame();
    // The surface of the client size that translucent fills blend through (wnd_draw_blend.cpp).
    void CreateBlendSurface(WndCanvas& canvas);
    void FreeBlendSurface();
    // The view and magnifier identifiers the loop does without a command object (the arrow and
    // +/- keys too); false for any other.
    bool DoViewCommand(int32_t id);

private:
    // Ends the running command and keeps the request for after it.
    void QueueCommand(int32_t id, int32_t param);
    // Start, the nested loop while the command needs it, Finish and the clean-up.
    void RunCommand(CBaseCmd& command, int32_t param, int32_t entrySelect);
    // The base commands, with the distance and area commands found among them (wnd_cmdreg.cpp).
    void RegisterBaseCommands();

protected:
    // At the window's end: deletes every command object, each unlinked before it goes (a host
    // command tells its host from its destructor, and the host may still ask the window then).
    void ClearCommands();

public:
    // Identity and window handles.
    int32_t windowId = 0;

private:
    uint32_t validity = kWndValidity;

    // Cursors and cursor settings: the cursor kind last set (the cursor itself is arrowCursor),
    // the hand shown while panning, whether the arrow and the crosshair show, the crosshair's
    // size and colour, and the text beside the cursor.
    intptr_t cursorKind = kWndCursorArrow;
    WndNativeHandle arrowCursor = nullptr;
    WndNativeHandle handCursor = nullptr;
    bool cursorArrow = true;
    bool cursorCross = true;
    int32_t cursorSize = kWndCursorSizeStart;
    YqColour colorCursor = kWndCursorColourStart;
    WndText cursorText{};
    YqColour colorBg = 0;
    YqColour colorFore = kWndForeColourStart;
    YqColour paperColor1 = 0xFFFFFF;
    YqColour paperColor2 = 0xFFFFFF;
    YqColour infoBg = kWndInfoBgColourStart;
    YqColour infoBorder = 0;
    YqColour infoText = 0;
    bool showCoords = true;
    WndMeasureMarks measure;
    // Tests arrange here what no operation lets through.
    friend struct CBaseWndTestAccess;

public:
    WndNativeHandle module = nullptr;
    YqWindowHandle view = nullptr;
    // The host's window the view and its frames lie in.
    YqWindowHandle parentWindow = nullptr;
    // Left, top and right rulers or margins.
    std::array<YqWindowHandle, 3> frames{};
    // The outer placement of the whole window area in the parent.
    int32_t outerX = 0;
    int32_t outerY = 0;
    int32_t outerWidth = 0;
    int32_t outerHeight = 0;
    bool border = false;
    bool rulers = false;
    // The style of the view window as created; 0 when it was not.
    uint32_t windowStyle = 0;

    // The back buffer, the overlay painted over its copy, and the magnifier's picture.
    WndOwnedBitmap backBuffer;
    WndOwnedBitmap overlayBitmap;
    WndOwnedBitmap magnifierBitmap;
    WndBitmapInfo bitmapInfo;
    std::vector<uint8_t> bitsCopy;
    // Milliseconds of the last paint of the drawing.
    int32_t paintDuration = 0;
    bool alphaBlend = false;
    // The blend surface of translucent fills: made around a paint while blending is on.
    std::unique_ptr<WndSurface> blendSurface;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    bool created = false;

private:
    // Mouse and cursor: the cursor's drawing point (snapped) and pixel, the pan's last pixel, and
    // the last left click.
    CGePoint cursorPoint;
    WndPixel mousePos;
    WndPixel panAnchor;
    bool hasFocus = false;
    bool mouseOutside = true;
    bool panning = false;
    CGePoint lastPick{kWndNoPick, kWndNoPick};
    WndPixel lastPickPixel{kWndNoPickPixel, kWndNoPickPixel};

    // Selection.
    bool selectEnabled = true;
    int32_t selectState = kWndSelectPick;
    CGePoint boxAnchor;
    bool gripDrag = false;

    // The base point of relative input and the one before it; the click swallowed after a popup
    // menu; the object snap menu under Shift and the right button.
    WndLastPoint lastPoint;
    WndLastPoint prevLastPoint;
    bool ignoreNextClick = false;
    bool osnapMenu = true;

    // Commands: the window's command objects, the most recent identifiers (0 ends the list), the
    // running command, the busy depth, the prompt, the distance and area commands painted while
    // idle, and the frozen state. Only the registry and the run loop write the command list and
    // the running command.
    CYqList commands;
    std::array<int32_t, kWndRecentCmds> recentCmds{};
    CBaseCmd* currentCmd = nullptr;
    int32_t busy = 0;
    std::vector<ApiHandle> heldDrawings;
    void ReleaseDrawings();
    WndText prompt{};
    CBaseCmd* distCmd = nullptr;
    CBaseCmd* areaCmd = nullptr;
    int32_t frozen = kWndFrozen;
    friend class WndBusyScope;

public:
    std::unique_ptr<CWndTabs> tabs;
    WndPrintParams printParams;
    WndNativeHandle cmdPaintDc = nullptr;
    WndHostBrush hostBrush;
    bool bgImageShown = false;
    WndBackgroundImage bgImage;
    WndMagnifierWindow magnifier;


    // Window utilities: the background image, the flag set while the magnifier paints, and the
    // scroll values the scroll handlers read.
    CYqDib bgDib;
    bool magnifierPainting = false;
    WndScrollValues hScrollValues;
    WndScrollValues vScrollValues;

private:
    friend class WndPaintModeScope;
    // The paint modes: printing, the print preview and its blink, the off-screen flag, the
    // selection's highlight, the raster mode and the emulator.
    bool printing = false;
    bool printPreview = false;
    bool offscreen = false;
    bool blinkOn = false;
    bool highlightSel = true;
    int32_t rasterMode = kWndRasterScreen;
    bool emulatorMode = false;
    // The display switches: the vertex marks of polylines and their numbers.
    bool breakPoints = false;
    bool breakPointNums = false;
};

// Lends the window's paint modes to one paint (a printed page, an image, a mark drawn without its
// number) and puts back every mode it found when the scope ends, however it ends.
class WndPaintModeScope {
public:
    explicit WndPaintModeScope(CBaseWnd& lent);
    ~WndPaintModeScope();
    WndPaintModeScope(const WndPaintModeScope&) = delete;
    WndPaintModeScope& operator=(const WndPaintModeScope&) = delete;

    void SetPrinting(bool on) { window.printing = on; }
    void SetOffscreen(bool on) { window.offscreen = on; }
    void SetHighlightSel(bool on) { window.highlightSel = on; }
    // kWndRasterScreen, kWndRasterColour or kWndRasterMono; false (and nothing set) for another.
    bool SetRasterMode(int32_t mode);
    void SetBreakPointNums(bool on) { window.breakPointNums = on; }

private:
    CBaseWnd& window;
    bool printing;
    bool offscreen;
    bool highlightSel;
    int32_t rasterMode;
    bool breakPointNums;
};

// Holds the window busy for the life of the scope.
class WndBusyScope {
public:
    explicit WndBusyScope(CBaseWnd& held) : window(held)
    {
        if (window.busy++ == 0)
            window.HoldShownDrawing();
    }
    ~WndBusyScope()
    {
        if (--window.busy == 0)
            window.ReleaseDrawings();
    }
    WndBusyScope(const WndBusyScope&) = delete;
    WndBusyScope& operator=(const WndBusyScope&) = delete;

private:
    CBaseWnd& window;
};

// Holds drawings for the life of the scope as a busy window holds the one it shows
// (ZvDbDrawing::HoldByWindow), by handle: a drawing that went all the same is not released.
class WndDrawingsHold {
public:
    explicit WndDrawingsHold(std::initializer_list<ZvDbDrawing*> drawings);
    ~WndDrawingsHold();
    WndDrawingsHold(const WndDrawingsHold&) = delete;
    WndDrawingsHold& operator=(const WndDrawingsHold&) = delete;

private:
    std::vector<ApiHandle> held;
};

// The one entry of every modal loop the engine runs over a window (a dialog, a file dialog, a
// message loop): the window, when there is one, and the drawing it shows are held busy while the
// loop runs, and so is every drawing the loop's caller reads or edits (drawings; a null one
// is passed over), so that a host cannot delete any of them from inside it and nothing after the loop has
// to ask whether they are still there.
template <class Loop>
decltype(auto) wndModal(CBaseWnd* window, std::initializer_list<ZvDbDrawing*> drawings, Loop&& loop)
{
    std::optional<WndBusyScope> hold;
    if (window)
        hold.emplace(*window);
    const WndDrawingsHold held(drawings);
    return std::forward<Loop>(loop)();
}
template <class Loop> decltype(auto) wndModal(CBaseWnd* window, Loop&& loop)
{
    return wndModal(window, {}, std::forward<Loop>(loop));
}
