// The text commands: TEXT, WTEXT and ATEXT, driven by their dialogs on a hidden prototype with the
// values ticked "Specify on-screen" picked afterwards, and MTEXT, a rectangle of two picks and its
// string. Each run adds at most one text, in Finish, when the run was completed and the string
// holds a character other than a blank.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_hooks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

class ZvDbMText;

// What the three dialog-driven commands share: the done flag, the values still to pick, the
// string and the boxes of the last confirmed dialog, and the end of the run.
class CCmdTextFrame : public CBaseCmd {
public:
    CCmdTextFrame(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    void Finish() override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;

    bool done = false;
    // Still to pick, in the command's order (TEXT and WTEXT: position, height, rotation; ATEXT:
    // centre, radius, angle, height).
    std::array<bool, 4> pending{};
    std::array<bool, 4> rememberedPicks{true, true, true, true};
    std::optional<std::u16string> rememberedText;
    // Remembered from the last confirmed dialog (sizes the text leaves at 0 as its style's).
    double height = 0.0;
    double angle = 0.0;
    int32_t align = 0;
    double widthScale = 0.0;

protected:
    // The string and the values every kind of text has, taken from the confirmed preview.
    template <class Text> void RememberShared(const Text& text)
    {
        rememberedText = std::u16string(text.Text());
        height = text.EffHeight();
        angle = text.Angle();
        align = text.Align();
        widthScale = text.EffWidth();
    }
    // The dialog on the preview with the boxes given: false when the run ends in it (cancelled, or
    // complete without picks).
    virtual bool RunDialog() = 0;
    // Whether the preview's string is blank (then nothing is added).
    virtual bool PreviewBlank() const = 0;
    // The new hidden preview in the window's block with the remembered values; false without a
    // block to draw in.
    bool MakePreview(uint16_t typeCode);
    // The run ends now with its text complete.
    void Complete();
    // The confirmed dialog leaves picks to make: the step and the last point set, the window
    // redrawn and focused.
    void AwaitPicks(int32_t firstStep, const CGePoint& known, bool knownIsLast);
    // The dialog was cancelled.
    bool Cancelled();
    bool AnyPending() const;
    // The shared start: the flags cleared, a preview made, the prompt shown, the dialog run.
    bool StartWith(uint16_t typeCode);
    virtual void ApplyRemembered() = 0;

    // The boxes the dialog opens with: the remembered ones at the start, the picks still to make
    // in the middle of a run.
    template <size_t N> std::array<bool, N> BoxesToShow() const
    {
        std::array<bool, N> boxes{};
        std::copy_n((step > 0 ? pending : rememberedPicks).begin(), N, boxes.begin());
        return boxes;
    }
    // The dialog, shown again while it is confirmed with a blank string when blanks are refused.
    // Its record is made afresh for each showing: the preview found again by its handle (find),
    // the boxes as the last showing left them. The preview as found after the dialog; null (the
    // run ended) when the dialog is cancelled or the preview is gone.
    template <class Record, class Find>
    auto OpenDialog(std::u16string_view dialogName, Record& record, Find find, bool refuseBlank) -> decltype(find())
    {
        for (;;) {
            record.text = find();
            if (!record.text || wndDialogs().Open(dialogName, *window, record, 0) != kIdOk) {
                Cancelled();
                return nullptr;
            }
            record.text = nullptr;
            if (!refuseBlank || !PreviewBlank())
                break;
        }
        const auto found = find();
        if (!found)
            Cancelled();
        return found;
    }
    // The confirmed boxes become the picks to make: false, the run complete, when none is ticked;
    // otherwise they are remembered and the picks begin at step 1.
    template <size_t N> bool TakeBoxes(const std::array<bool, N>& boxes, const CGePoint& known, size_t knownSlot)
    {
        pending = {};
        std::copy(boxes.begin(), boxes.end(), pending.begin());
        if (!AnyPending()) {
            Complete();
            return false;
        }
        std::copy(boxes.begin(), boxes.end(), rememberedPicks.begin());
        AwaitPicks(1, known, !pending[knownSlot]);
        return true;
    }
};

class CCmd_TEXT final : public CCmdTextFrame {
public:
    CCmd_TEXT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override;

    double oblique = 0.0;
    bool upsideDown = false;
    bool backward = false;

private:
    ZvDbText* Text() const;
    bool RunDialog() override;
    bool PreviewBlank() const override;
    void ApplyRemembered() override;
    void TakeHeight(double value);
};

class CCmd_TEXTW final : public CCmdTextFrame {
public:
    CCmd_TEXTW(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;

private:
    ZvDbTextWin* Text() const;
    bool RunDialog() override;
    bool PreviewBlank() const override;
    void ApplyRemembered() override;
};

class CCmd_ATEXT final : public CCmdTextFrame {
public:
    CCmd_ATEXT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override;

    double radius = 0.0;
    bool clockwise = true;

private:
    ZvDbArcText* Text() const;
    bool RunDialog() override;
    bool PreviewBlank() const override;
    void ApplyRemembered() override;
    // After the radius or the angle: the base point on the arc is the last point when the height
    // follows, else the run is complete.
    void AfterArcValue();
    void TakeHeight(double value);
};

class CCmd_MTEXT final : public CBaseCmd {
public:
    CCmd_MTEXT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override { OnTextPoint(text); }
    void Finish() override;

    CGePoint first;
    CGePoint second;
    bool done = false;
    // The string of the last confirmed entry, shown again at the next run.
    std::u16string buffer;

private:
    ZvDbMText* Text() const;
    bool AskText();
};

std::unique_ptr<CBaseCmd> cmdMakeText(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeTextWin(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeArcText(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeMText(CBaseWnd& window, const WndCmdEntry& entry);
