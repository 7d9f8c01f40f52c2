// CBaseCmd: the base of every command a drawing window runs. Interactive commands derive from
// it; the window's run loop feeds it mouse, keyboard and paint until its stop flag is set.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/base/yqobject.h"
#include "engine/base/yqpixel.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_coordspace.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBaseWnd;
class ZvDbBlock;
class ZvDbEntity;
class ZvWindow;
class WndCanvas;

// The family code of command objects.
inline constexpr uint16_t kWndCmdFamily = 51123;

// The items of a command's option menu: Exit, Resume, and the modes from 4 on (mode 1 is item 4).
inline constexpr int32_t kCmdMenuExit = 1;
inline constexpr int32_t kCmdMenuResume = 2;
inline constexpr int32_t kCmdMenuFirstMode = 4;

// The half size in pixels of the crosses a rubber band marks its fixed points with.
inline constexpr int32_t kCmdBandCrossHalf = 2;

// What opening an option menu does to the window's swallow-next-click flag: most menus set it,
// so the click that closes the menu is no pick; a few clear it or leave it as it is.
enum class CmdMenuSwallow { Set, Clear, Keep };

class CBaseCmd : public CYqObject {
public:
    CBaseCmd(int32_t identifier, CBaseWnd* ownerWindow, std::u16string_view commandName, std::u16string_view key);
    ~CBaseCmd() override;

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::Command;
    using HandleClass = CBaseCmd;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    // The operations, in their fixed order after the destructor. Start answers whether the
    // command needs the run loop.
    virtual bool Start(int32_t /*param*/) { return false; }
    // The shared clean-up: removes the preview and gives the block the run held quiet back.
    virtual void Finish() { FinishRun(); }
    virtual void OnText(std::u16string_view /*text*/) {}
    virtual void OnLButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnLButtonUp(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnRButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnRButtonUp(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void OnMouseMove(WndCanvas& /*canvas*/, const CGePoint& /*point*/, const WndPixel& /*pixel*/,
                             bool /*shift*/, bool /*ctrl*/, YqColour /*colour*/)
    {
    }
    virtual void OnPaint(WndCanvas& /*canvas*/, YqColour /*colour*/) {}
    virtual bool OnSnap(const CGePoint& /*in*/, CGePoint& /*out*/, bool /*click*/) { return false; }
    // The Enter key while the command runs: what the command's own menu item "Enter" does. False
    // when the command has no use for it, and the key goes on as any other.
    virtual bool OnEnter() { return false; }

    // The prompt key's text (the key itself when the language table has none), in one buffer
    // shared by every command, valid until the next call.
    const char16_t* GetCaption() const;
    void HideCrossCursor();
    void RestoreCrossCursor();
    // A message box over the window with the key's text and the command's caption; the pressed
    // button.
    int32_t ShowMessage(std::u16string_view key, uint32_t style);
    // As if the point were clicked: OnLButtonDown without Shift and Ctrl.
    void ClickAt(const CGePoint& point);

    // The preview of a drawing command (wnd_cmd_preview.cpp). Start holds the block it draws in
    // quiet, so that the preview's edits report nothing; the preview is an entity of that block,
    // made hidden. FinishRun removes the preview itself (an entity a host added meanwhile stays)
    // and lets go of the same block, even when the window shows another one by then.
    void HoldQuiet(ZvDbBlock& block);
    void SetPreview(ZvDbEntity* entity);
    ZvDbEntity* Preview() const;
    ZvDbBlock* HeldBlock() const;
    void FinishRun();

    // The shared pieces of the drawing commands (wnd_cmd_frame.cpp).
    // The drawing window the command runs in; null in a window of another kind.
    ZvWindow* DrawingWindow() const;
    // Ends the command after the current message: the stop flag set, the swallow flag cleared.
    void EndOnRButtonDown();
    // Typed input as a point (relative input allowed, a bare number refused), clicked through
    // ClickAt when accepted; false leaves the command in its step.
    bool OnTextPoint(std::u16string_view text);
    // A bare number goes to takeNumber (its answer is the result); any other text is read as a
    // point as OnTextPoint does.
    bool OnTextNumberOrPoint(std::u16string_view text, const std::function<bool(double)>& takeNumber);
    // A length or coordinate with the drawing's linear precision, trailing zeros removed and one
    // decimal kept; an angle from the drawing's base angle in its direction and angular unit.
    std::u16string FormatLength(double value) const;
    std::u16string FormatAngle(double angle) const;
    // A turn (an included angle) in the drawing's angular unit, without base angle or direction.
    std::u16string FormatTurn(double turn) const;
    // The drawing's settings (the defaults outside a drawing window).
    ZvDrwSettings DrawingSettings() const;
    // The one-value Input dialog of the window's hooks at the window's cursor pixel, or centred over
    // the window when atCursor is false; titled, with the prompt, showing text (at most
    // kWndInputValueMax characters kept). The window is redrawn and gets the focus back. False
    // when cancelled or when no dialog is installed (text unchanged).
    bool AskValue(std::u16string_view title, std::u16string_view prompt, std::u16string& text, bool atCursor);
    // A value as the Input dialog shows it: 5 decimals, trailing zeros removed down to one decimal,
    // a '.' as separator; and a typed value read back, 0 for a text that is no number.
    static std::u16string FormatValue(double value);
    static double ReadValue(std::u16string_view text);
    // The cursor texts of the pattern: "x, y" after the prefix ("C: " for a centre), and
    // "x, y [ L=length  A=angle ]" while a figure is dragged.
    void ShowCursorCoords(const CGePoint& point, std::u16string_view prefix = {});
    void ShowCursorMeasures(const CGePoint& point, double length, double angle);
    // The prompt "caption (mode)" with the mode key's text.
    void ShowModePrompt(std::u16string_view modeKey);
    // The shared mouse move of the commands that pick points: coordinates in step 1 only.
    void OnMouseMoveCoords(const CGePoint& point);
    // The option menu at the pixel: the modes' items (their language keys, mode 1 first; an empty
    // key is a separator between them) with the current one checked, a separator and Exit. The chosen item, 0 when dismissed, or
    // kYqMenuFailed when the menu could not be made; the window is redrawn after it. A command whose
    // modes start at item 1 gives its Exit another item.
    int32_t TrackOptionMenu(const WndPixel& pixel, std::span<const std::u16string_view> modeKeys, int32_t mode,
                            CmdMenuSwallow swallow = CmdMenuSwallow::Set, int32_t firstItem = kCmdMenuFirstMode,
                            int32_t exitItem = kCmdMenuExit);
    // A menu of the command's own items at the pixel, answered as TrackOptionMenu answers.
    int32_t TrackMenuItems(const WndPixel& pixel, const std::vector<YqMenuItem>& items,
                           CmdMenuSwallow swallow = CmdMenuSwallow::Set);
    // The two-item menu of the commands without modes: Resume, a separator and Exit.
    int32_t TrackResumeExitMenu(const WndPixel& pixel);
    // Acts on a menu's answer: Exit ends the command; Resume clears the swallow flag; another
    // mode becomes the mode and the command starts again at step 1 (its pending preview dropped);
    // the current mode, a dismissal and a failure change nothing.
    void ActOnMenu(int32_t answer, int32_t& mode, int32_t modeCount, int32_t firstItem = kCmdMenuFirstMode,
                   int32_t exitItem = kCmdMenuExit);
    // The selection-based commands that act at once: false, after the message that nothing is
    // selected, when the block has no selected entity.
    bool HasSelection();
    // The preview of a drawing command: the new entity of the block the window shows becomes
    // hidden, takes its needle data when the drawing gives new entities theirs, and the block
    // is held quiet. Null when there is no entity.
    ZvDbEntity* BeginPreview(ZvDbEntity* made);
    // Commits the preview: shown, updated, the extents grown by it, reported added in an undo
    // group of its own, the window refreshed from its block. False when the command ends after
    // this entity (one-entity mode); true when it goes on and wants its next preview.
    bool CommitPreview();
    // Where the figure drawn last ended, and its direction there: a continued arc starts there.
    void SetLastDrawn(const CGePoint& end, double direction);
    // The rubber band's preview (or another entity the command shapes): updated and painted as a
    // temporary entity over the canvas, whose pens and brushes are put back afterwards. Nothing
    // while the command holds no preview.
    void DrawPreview(WndCanvas& canvas);
    void DrawTemporary(WndCanvas& canvas, ZvDbEntity& entity);

    int32_t cmdId;
    std::u16string name;
    std::u16string promptKey;
    CBaseWnd* window;
    bool savedCross = false;
    bool crossHidden = false;
    // 0 idle; 1 and up the input stage.
    int32_t step = 0;
    // Works on the selection; never put in the recent list.
    bool selectionBased = false;
    bool recentList = true;
    bool osnapAllowed = true;
    bool stop = false;
    bool result = false;

private:
    mutable ApiHandleReg handleReg;
    // By handle: the block or the preview may be freed while the command runs.
    ApiHandle heldBlock = 0;
    bool heldWasQuiet = false;
    ApiHandle preview = 0;
};

// A one-shot command: its start runs the window's built-in command, keeps its answer as the
// result and needs no run loop.
class CCmd_CMD1 : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
};

// Typed input shared by the commands: one number (false for a text with ',', '<' or '@' or with
// no number), the character a virtual key gives on the US layout (0 for none), and whether a
// point lies outside the square of that half size around the centre.
bool wndParseNumberInput(std::u16string_view text, double& out);
char16_t wndVkToChar(uint32_t key, bool shift, bool capsLock);
// A menu item with its language key's text, and a separator.
YqMenuItem wndMenuItem(int32_t command, std::u16string_view key, uint32_t flags = 0);
YqMenuItem wndMenuSeparator();
bool wndIsOutsideBox(const CGePoint& point, const CGePoint& centre, double halfSize);
