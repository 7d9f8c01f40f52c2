// The operations a command class gives bodies of its own, declared once for every class (the
// window calls them in the order of CBaseCmd's slots). Use as "CMD_PICK_SLOTS;" in the class.
#pragma once

#include "engine/window/wnd_cmd.h"

#include <cstdint>
#include <string_view>

// Start, the left button and the mouse move: what every picking command has of its own.
#define CMD_PICK_SLOTS                                                                                    \
    bool Start(int32_t param) override;                                                                   \
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;     \
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl, \
                     YqColour colour) override

// The same with typed text and the right button (an option menu) of its own.
#define CMD_OWN_SLOTS                                                                                     \
    CMD_PICK_SLOTS;                                                                                       \
    void OnText(std::u16string_view text) override;                                                       \
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override

// A picking command whose typed text is a point, with a right button of its own.
#define CMD_POINT_SLOTS                                                                                   \
    CMD_PICK_SLOTS;                                                                                       \
    void OnText(std::u16string_view text) override { OnTextPoint(text); }                                 \
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override
