// BARCODE: one barcode of the drawing's current symbology, spanned by two picks (square for the
// two-dimensional symbols), with the placeholder content; the symbology chosen by the start
// parameter or from the right-button menu.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>

// The first items of the menu in the second step: shown, and doing nothing.
inline constexpr int32_t kBarcodeMenuDims = 4;
inline constexpr int32_t kBarcodeMenuSize = 5;

class CCmd_BARCODE final : public CBaseCmd {
public:
    CCmd_BARCODE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;
    void Finish() override;

    CGePoint first;
    bool done = false;

private:
    int32_t CurrentType() const;
    int32_t TrackMenu(const WndPixel& pixel);
    // Adds the barcode spanned towards the point; false when the drawing's type makes none.
    bool AddBarcode(const CGePoint& point);
};

std::unique_ptr<CBaseCmd> cmdMakeBarcode(CBaseWnd& window, const WndCmdEntry& entry);
