// The "_CR Bitmap" dialog on the frame: output file with its chooser, the dot size that refreshes
// the bitmap size as it is typed, and the clip rectangle's own size.
#include "engine/dialogs/dlg_crect_bitmap.h"

#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

namespace {

constexpr int kCrbDotDecimals = 5;

void CrbShowBitmapSize(HWND dialog, const DlgCRectBitmapData& data)
{
    dlgSetItemText(dialog, kDlgCrbBitmapSizeId, dlgCRectBitmapSizeText(data.width, data.height, data.dotSize));
}

// The dot size typed, when it reads as a number above 0.
bool CrbReadDot(HWND dialog, double& dotSize)
{
    double typed = 0.0;
    // Written as !(typed > 0.0) so that a NaN is refused as well as 0 and negative numbers. A
    // refused text leaves dotSize alone: while 0.5 is typed, the first 0 is passed over and the
    // old size stays until 0.5 reads.
    if (!dlgReadNumber(dlgItemText(dialog, kDlgCrbDotId), kDlgCrbDotChars, typed) || !(typed > 0.0))
        return false;
    dotSize = typed;
    return true;
}

} // namespace

intptr_t dlgShowCRectBitmap(CBaseWnd& window, DlgCRectBitmapData& data)
{
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        SendDlgItemMessageW(dialog, kDlgCrbFileId, EM_LIMITTEXT, kDlgCrbFileChars, 0);
        SendDlgItemMessageW(dialog, kDlgCrbDotId, EM_LIMITTEXT, kDlgCrbDotChars, 0);
        dlgSetItemText(dialog, kDlgCrbFileId, data.fileName);
        dlgSetItemText(dialog, kDlgCrbBrowseId, u"<");
        dlgSetItemText(dialog, kDlgCrbDotId, dlgNumberText(data.dotSize, kCrbDotDecimals));
        dlgSetItemText(dialog, kDlgCrbRectSizeId, data.sizeText);
        CrbShowBitmapSize(dialog, data);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id == kDlgCrbDotId && code == EN_CHANGE) {
            // A dot size that reads goes into data as it is typed, before OK, and the bitmap size
            // is worked out from it. Otherwise the last good size stays shown.
            if (CrbReadDot(dialog, data.dotSize))
                CrbShowBitmapSize(dialog, data);
            return true;
        }
        if (id == kDlgCrbBrowseId && code == BN_CLICKED) {
            std::u16string name = dlgItemText(dialog, kDlgCrbFileId);
            // The chosen name is cut here because EM_LIMITTEXT limits typing, not text set by the
            // program.
            if (dlgChooseImageFile(dialog, name, u"bmp"))
                dlgSetItemText(dialog, kDlgCrbFileId, name.substr(0, kDlgCrbFileChars));
            return true;
        }
        return false;
    };
    part.read = [&](HWND dialog) {
        data.fileName = dlgItemText(dialog, kDlgCrbFileId).substr(0, kDlgCrbFileChars);
        // The result is not needed: with a dot size that does not read, OK still closes the dialog
        // and the last good value stays in data.
        CrbReadDot(dialog, data.dotSize);
        return true;
    };
    return dlgShowFrame(kDlgCRectBitmapLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}
