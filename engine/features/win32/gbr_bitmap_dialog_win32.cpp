// The Make Bitmap dialog's window: the file name with its chooser, the dot size and the resolution
// that follow each other as they are typed, the sizes below them; OK ends only with a name that
// can be written.
#include "engine/base/yqdialogs.h"
#include "engine/base/yqimagelib.h"
#include "engine/base/yqpath.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/features/gbr_bitmap_dialog.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

namespace {

// Change notices raised while the dialog fills its own boxes do nothing.
class GbrBmpMuted {
public:
    explicit GbrBmpMuted(bool& flag) : muted(flag), before(flag) { muted = true; }
    ~GbrBmpMuted() { muted = before; }
    GbrBmpMuted(const GbrBmpMuted&) = delete;
    GbrBmpMuted& operator=(const GbrBmpMuted&) = delete;

private:
    bool& muted;
    bool before;
};

// The BMP chooser, starting in the folder of the current name, else in the engine's last folder.
bool GbrBmpChooseFile(HWND dialog, std::u16string& name)
{
    std::u16string folder = gbrBitmapChooserFolder(name);
    std::u16string chosen = yqFileName(name, true);
    if (!yqSaveFileDialog(yqImageSaveFilter(true), folder, reinterpret_cast<YqWindowRef>(dialog), u"bmp", chosen,
                          nullptr))
        return false;
    name = chosen;
    return true;
}

} // namespace

intptr_t gbrShowBitmap(CBaseWnd& window, GbrBitmapForm& form)
{
    bool muted = false;
    const auto showSizes = [&](HWND dialog) {
        const GbrBmpMuted quiet(muted);
        dlgSetItemText(dialog, kGbrBmpSizeId, form.SizeText());
        dlgSetItemText(dialog, kGbrBmpDrawingId, form.DrawingText());
    };
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        const GbrBmpMuted quiet(muted);
        dlgSetItemText(dialog, kGbrBmpBrowseId, u"<");
        SendDlgItemMessageW(dialog, kGbrBmpFileId, EM_LIMITTEXT, kGbrBmpFileChars, 0);
        dlgSetItemText(dialog, kGbrBmpFileId, form.FileName());
        dlgSetItemText(dialog, kGbrBmpResId, form.ResolutionText());
        dlgSetItemText(dialog, kGbrBmpDotId, form.DotSizeText());
        showSizes(dialog);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (muted)
            return true;
        switch (id) {
        case kGbrBmpFileId:
            if (code == EN_CHANGE)
                form.ReadFileName(dlgItemText(dialog, kGbrBmpFileId));
            return code == EN_CHANGE;
        case kGbrBmpResId:
        case kGbrBmpDotId: {
            if (code != EN_CHANGE)
                return false;
            const GbrBmpMuted quiet(muted);
            if (id == kGbrBmpResId) {
                form.ResolutionTyped(dlgItemText(dialog, kGbrBmpResId));
                if (!form.SizeText().empty())
                    dlgSetItemText(dialog, kGbrBmpDotId, form.DotSizeText());
            } else {
                form.DotSizeTyped(dlgItemText(dialog, kGbrBmpDotId));
                if (!form.SizeText().empty())
                    dlgSetItemText(dialog, kGbrBmpResId, form.ResolutionText());
            }
            showSizes(dialog);
            return true;
        }
        case kGbrBmpBrowseId: {
            std::u16string name = form.FileName();
            if (GbrBmpChooseFile(dialog, name)) {
                form.ReadFileName(name);
                const GbrBmpMuted quiet(muted);
                dlgSetItemText(dialog, kGbrBmpFileId, form.FileName());
            }
            return true;
        }
        default:
            return false;
        }
    };
    // OK: the name and the resolution as typed; a refused one keeps the dialog open.
    part.read = [&](HWND dialog) {
        form.ReadFileName(dlgItemText(dialog, kGbrBmpFileId));
        form.ResolutionTyped(dlgItemText(dialog, kGbrBmpResId));
        const std::u16string_view refused = form.Refusal();
        if (refused.empty())
            return true;
        if (refused == kGbrBmpResLabelKey) {
            dlgNameRefusedField(dialog, kGbrBmpResId, kGbrBmpResLabelKey);
            return false;
        }
        yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), dlgKeyText(refused), wndState().messageCaption,
                     kMbOk | kMbIconError);
        return false;
    };
    return dlgShowFrame(kGbrBitmapLayout, dlgOwnerOf(window), part);
}
