// CBaseCmd: the base of every command a drawing window runs. Interactive commands derive from
// it; the window's run loop feeds it mouse, keyboard and paint until its stop flag is set.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_coordspace.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBaseWnd;
class ZvDbBlock;
class ZvDbEntity;
class WndCanvas;

// The family code of command objects.
inline constexpr uint16_t kWndCmdFamily = 51123;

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

// A one-shot command: its start runs the window's built-in command and answers its result.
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
bool wndIsOutsideBox(const CGePoint& point, const CGePoint& centre, double halfSize);
