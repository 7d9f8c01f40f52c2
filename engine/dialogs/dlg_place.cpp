// Centring, the resizable dialogs' buttons and their minimum sizes.
#include "engine/dialogs/dlg_place.h"

// Works out in whole pixels where dialogs and their buttons go, and keeps a window being resized
// from falling below its minimum; the functions share no state and depend only on their arguments.
DlgPoint dlgCentreIn(const DlgRect& area, int32_t width, int32_t height)
{
    return {area.left + ((area.Width() - width) >> 1), area.top + ((area.Height() - height) >> 1)};
}

DlgPoint dlgCentreOver(const DlgRect& owner, int32_t width, int32_t height)
{
    // Halving each size first can differ by a pixel from halving the difference: owner 4 and
    // window 3 give 2 - 1 = 1, not 0.
    return {owner.left + owner.Width() / 2 - width / 2, owner.top + owner.Height() / 2 - height / 2};
}

DlgButtonsPlace dlgPlaceButtons(int32_t clientWidth, int32_t clientHeight, int32_t buttonWidth, int32_t buttonHeight)
{
    const int32_t top = clientHeight - kDlgEdgeGap - buttonHeight;
    const auto at = [&](int32_t right) { return DlgRect{right - buttonWidth, top, right, top + buttonHeight}; };
    DlgButtonsPlace place;
    place.help = at(clientWidth - kDlgEdgeGap);
    place.cancel = at(place.help.left - kDlgButtonGap);
    place.ok = at(place.cancel.left - kDlgButtonGap);
    return place;
}

DlgRect dlgClampSizing(DlgRect sizing, int32_t edge, DlgMinSize minimum)
{
    // Top and bottom are multiples of 3, so the remainder leaves only the side: corner 8 gives 2
    // (right) and 6 (bottom).
    const int32_t horizontal = edge % 3; // 1 left, 2 right, 0 neither
    const int32_t vertical = edge - horizontal; // 3 top, 6 bottom, 0 neither
    if (sizing.Width() < minimum.width) {
        // When only the top or bottom is dragged, the right edge gives way.
        if (horizontal == kDlgEdgeLeft)
            sizing.left = sizing.right - minimum.width;
        else
            sizing.right = sizing.left + minimum.width;
    }
    if (sizing.Height() < minimum.height) {
        if (vertical == kDlgEdgeTop)
            sizing.top = sizing.bottom - minimum.height;
        else
            sizing.bottom = sizing.top + minimum.height;
    }
    return sizing;
}
