// The Print, Raster Mode and Export to Raster Image dialogs on the frame: each shows what its form
// holds and hands it what the user does; their own writes to the controls are muted.
#include "engine/dialogs/dlg_print.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqimagelib.h"
#include "engine/base/yqpath.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_print_layouts.h"
#include "engine/dialogs/dlg_raster_form.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <string>

namespace {

// The Print dialog's place, kept for the process (none: centred).
std::optional<POINT>& PrintPlace()
{
    // Empty until RememberPlace has run once; dlgShowPrint then hands the stored corner to the
    // frame.
    static std::optional<POINT> place;
    return place;
}

// Must run while the window still exists. If its rectangle cannot be read, the earlier place is
// kept.
void RememberPlace(HWND dialog)
{
    RECT at{};
    if (GetWindowRect(dialog, &at))
        PrintPlace() = POINT{at.left, at.top};
}

void Enable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

void Check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Writes to the controls while it lives raise nothing the dialog acts on.
class Muted {
public:
    // The earlier value is saved, so guards can nest. Fill mutes, ShowValues and ShowOffsets mute
    // again, and each inner guard puts back true; only the outermost one ends the silence.
    explicit Muted(bool& flag) : muted(flag), before(flag) { muted = true; }
    ~Muted() { muted = before; }
    // A copy would restore the flag a second time, at the wrong moment.
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;

private:
    bool& muted;
    bool before;
};

// Stands between the Print dialog's controls and its form. Command and Read pass input to the
// form, and the Show methods write the form's state back under a Muted guard. Every way out that
// keeps the input goes through ReadFields and RememberPlace.
class PrintDialogView {
public:
    PrintDialogView(CBaseWnd& shown, ZvPrintParams& params)
        : window(shown), form(params, dlgPrintAreasOf(shown), dlgPrintPaperOf(wndPrinterSetup()))
    {
    }

    void Fill(HWND dialog)
    {
        // Writing to an edit raises EN_CHANGE. Unmuted, Command would read half-filled boxes back
        // into the form.
        const Muted quiet(muted);
        dlgSetItemText(dialog, kDlgPrnXLabelId, u"X:");
        dlgSetItemText(dialog, kDlgPrnYLabelId, u"Y:");
        dlgSetItemText(dialog, kDlgPrnColonId, u":");
        HWND list = GetDlgItem(dialog, kDlgPrnAreaId);
        for (const DlgPrintAreaItem& item : form.AreaItems()) {
            const std::u16string text(dlgKeyText(item.key));
            // The position comes from the list itself and the area code is stored as item data,
            // because the position need not equal the code.
            const LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(text.c_str())));
            SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), item.area);
            if (item.area == form.Params().area)
                SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
        ShowWindow(GetDlgItem(dialog, kDlgPrnRasterId), wndPrinterSetup().showRasterButton ? SW_SHOW : SW_HIDE);
        // These limits hold for what the user types, not for text the program sets.
        SendDlgItemMessageW(dialog, kDlgPrnScalePaperId, EM_LIMITTEXT, kDlgPrintNumberChars, 0);
        SendDlgItemMessageW(dialog, kDlgPrnScaleDrawingId, EM_LIMITTEXT, kDlgPrintNumberChars, 0);
        SendDlgItemMessageW(dialog, kDlgPrnOffsetXId, EM_LIMITTEXT, kDlgPrintNumberChars, 0);
        SendDlgItemMessageW(dialog, kDlgPrnOffsetYId, EM_LIMITTEXT, kDlgPrintNumberChars, 0);
        SendDlgItemMessageW(dialog, kDlgPrnCopiesId, EM_LIMITTEXT, kDlgPrintCopiesChars, 0);
        ShowDevice(dialog);
        ShowValues(dialog);
    }

    bool Command(HWND dialog, int id, int code)
    {
        // Reported as handled, so notices raised by the dialog's own writes go no further.
        if (muted)
            return true;
        switch (id) {
        case kDlgPrnAreaId:
            if (code == CBN_SELCHANGE)
                return AreaChanged(dialog);
            return false;
        case kDlgPrnFitId:
            // Fit and centre also decide which edits are enabled, so all values are shown again.
            // Lineweights and black affect no other control and skip that.
            form.ToggleFit();
            ShowValues(dialog);
            return true;
        case kDlgPrnCentreId:
            form.ToggleCentre();
            ShowValues(dialog);
            return true;
        case kDlgPrnLineweightsId:
            form.ToggleLineweights();
            return true;
        case kDlgPrnBlackId:
            form.ToggleBlack();
            return true;
        case kDlgPrnScalePaperId:
        case kDlgPrnScaleDrawingId:
            if (code != EN_CHANGE)
                return false;
            // Both scale boxes are read together, whichever one changed. Only the offsets are
            // rewritten: setting the text of the box being typed in would move the caret.
            form.ReadScale(dlgItemText(dialog, kDlgPrnScalePaperId), dlgItemText(dialog, kDlgPrnScaleDrawingId));
            ShowOffsets(dialog);
            return true;
        case kDlgPrnCopiesId:
            if (code == EN_CHANGE)
                form.ReadCopies(dlgItemText(dialog, kDlgPrnCopiesId));
            return code == EN_CHANGE;
        case kDlgPrnChangeId:
            // The fields are taken before the printer setup opens, because ShowValues rewrites the
            // boxes afterwards. The offsets have no change handler of their own, so text typed
            // there would be lost.
            ReadFields(dialog);
            // When the setup is not accepted, paper, device texts and values stay as they are.
            if (wndPrintSetup(dialog, wndPrinterSetup())) {
                form.PaperChanged(dlgPrintPaperOf(wndPrinterSetup()));
                ShowDevice(dialog);
                ShowValues(dialog);
            }
            return true;
        case kDlgPrnRasterId:
            dlgPrintRaster(window);
            return true;
        case kDlgPrnPickId:
            return End(dialog, kDlgPrintPick);
        case kDlgPrnPreviewId:
            return End(dialog, kDlgPrintPreview);
        default:
            return false;
        }
    }

    bool Read(HWND dialog)
    {
        ReadFields(dialog);
        RememberPlace(dialog);
        return true;
    }

private:
    bool AreaChanged(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, kDlgPrnAreaId);
        const LRESULT at = SendMessageW(list, CB_GETCURSEL, 0, 0);
        // With nothing selected there is no area to pass on, and the notice counts as handled.
        if (at == CB_ERR)
            return true;
        const auto area = static_cast<int32_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        // The form answers true when the chosen area has to be picked on screen. The dialog then
        // ends with the pick result, just as the Pick button does.
        if (form.AreaChosen(area))
            return End(dialog, kDlgPrintPick);
        ShowValues(dialog);
        return true;
    }

    // Ends the dialog with a result other than OK and so does the work of Read itself. Fields and
    // place must be taken before EndDialog, while the controls can still be read.
    bool End(HWND dialog, intptr_t result)
    {
        ReadFields(dialog);
        RememberPlace(dialog);
        EndDialog(dialog, result);
        return true;
    }

    // The one place where the offsets are read from their boxes.
    void ReadFields(HWND dialog)
    {
        form.ReadScale(dlgItemText(dialog, kDlgPrnScalePaperId), dlgItemText(dialog, kDlgPrnScaleDrawingId));
        form.ReadOffsets(dlgItemText(dialog, kDlgPrnOffsetXId), dlgItemText(dialog, kDlgPrnOffsetYId));
        form.ReadCopies(dlgItemText(dialog, kDlgPrnCopiesId));
    }

    void ShowDevice(HWND dialog)
    {
        const DlgPrintDeviceTexts texts = dlgPrintDeviceTexts(wndPrinterSetup());
        dlgSetItemText(dialog, kDlgPrnNameId, texts.name);
        dlgSetItemText(dialog, kDlgPrnResId, texts.resolution);
        dlgSetItemText(dialog, kDlgPrnPaperId, texts.paper);
        dlgSetItemText(dialog, kDlgPrnPrintableId, texts.printable);
        dlgSetItemText(dialog, kDlgPrnMarginsId, texts.margins);
    }

    void ShowOffsets(HWND dialog)
    {
        // Needed here as well, because Command calls this method directly while nothing is muted.
        const Muted quiet(muted);
        dlgSetItemText(dialog, kDlgPrnOffsetXId, form.OffsetXText());
        dlgSetItemText(dialog, kDlgPrnOffsetYId, form.OffsetYText());
    }

    void ShowValues(HWND dialog)
    {
        const Muted quiet(muted);
        const ZvPrintParams& p = form.Params();
        dlgSetItemText(dialog, kDlgPrnScalePaperId, form.ScalePaperText());
        dlgSetItemText(dialog, kDlgPrnScaleDrawingId, form.ScaleDrawingText());
        ShowOffsets(dialog);
        dlgSetItemText(dialog, kDlgPrnCopiesId, std::u16string(yqU(std::to_wstring(p.copies).c_str())));
        Check(dialog, kDlgPrnFitId, p.fitToPaper);
        Check(dialog, kDlgPrnLineweightsId, p.scaleLineweights);
        Check(dialog, kDlgPrnCentreId, p.centre);
        Check(dialog, kDlgPrnBlackId, p.allBlack);
        // With fit on, the scale boxes only display; with centring on, the same goes for the
        // offsets.
        Enable(dialog, kDlgPrnScalePaperId, !p.fitToPaper);
        Enable(dialog, kDlgPrnScaleDrawingId, !p.fitToPaper);
        Enable(dialog, kDlgPrnOffsetXId, !p.centre);
        Enable(dialog, kDlgPrnOffsetYId, !p.centre);
        Enable(dialog, kDlgPrnPickId, form.PickEnabled());
    }

    CBaseWnd& window;
    DlgPrintForm form;
    // Raised only through Muted and tested at the top of Command.
    bool muted = false;
};

} // namespace

// Returns OK, pick or preview as the dialog ended, and cancel for a negative result.
intptr_t dlgShowPrint(CBaseWnd& window, ZvPrintParams& params)
{
    PrintDialogView shown(window, params);
    DlgWindowPart part;
    part.window = &window;
    // Asked for when the dialog is placed; the size arguments are not used.
    part.place = [](HWND, int, int) { return PrintPlace(); };
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.command = [&shown](HWND dialog, int id, int code) { return shown.Command(dialog, id, code); };
    part.read = [&shown](HWND dialog) { return shown.Read(dialog); };
    const intptr_t result = dlgShowFrame(kDlgPrintLayout, dlgOwnerOf(window), part);
    return result < 0 ? kDlgPrintCancel : result;
}

// The two switches are written to the record as they are clicked, the file name only on OK. A
// caller that wants the old switches after a cancel must keep its own copy.
intptr_t dlgShowPrintRaster(CBaseWnd& window, DlgPrintRasterRecord& record)
{
    bool muted = false;
    // With raster printing off, all three controls are disabled. With it on but no file wanted,
    // only the file box is enabled.
    const auto enable = [&record](HWND dialog) {
        Enable(dialog, kDlgPrrFileId, record.rasterPrint);
        Enable(dialog, kDlgPrrNameId, record.rasterPrint && record.saveFile);
        Enable(dialog, kDlgPrrBrowseId, record.rasterPrint && record.saveFile);
    };
    DlgWindowPart part;
    part.fill = [&](HWND dialog) {
        const Muted quiet(muted);
        Check(dialog, kDlgPrrOnId, record.rasterPrint);
        Check(dialog, kDlgPrrFileId, record.saveFile);
        dlgSetItemText(dialog, kDlgPrrNameId, record.fileName);
        dlgSetItemText(dialog, kDlgPrrBrowseId, u"<");
        SendDlgItemMessageW(dialog, kDlgPrrNameId, EM_LIMITTEXT, kDlgPrintRasterFileChars, 0);
        enable(dialog);
    };
    part.command = [&](HWND dialog, int id, int code) {
        // One return serves two cases: true swallows a notice while muted, and false passes on
        // anything that is not a click.
        if (muted || code != BN_CLICKED)
            return muted;
        if (id == kDlgPrrOnId)
            record.rasterPrint = !record.rasterPrint;
        else if (id == kDlgPrrFileId)
            record.saveFile = !record.saveFile;
        else if (id != kDlgPrrBrowseId)
            return false;
        if (id == kDlgPrrBrowseId) {
            // Starts from the text in the box, which may be newer than the name in the record.
            std::u16string name = dlgItemText(dialog, kDlgPrrNameId);
            if (dlgChooseImageFile(dialog, name, u"png")) {
                const Muted quiet(muted);
                dlgSetItemText(dialog, kDlgPrrNameId, name);
            }
        }
        enable(dialog);
        return true;
    };
    part.read = [&](HWND dialog) {
        const std::u16string name = dlgItemText(dialog, kDlgPrrNameId);
        // Cut here too, because a name put in by the browse button is not held to the limit set
        // for typing.
        record.fileName = name.substr(0, std::min(name.size(), kDlgPrintRasterFileChars));
        return true;
    };
    const intptr_t result = dlgShowFrame(kDlgPrintRasterLayout, dlgOwnerOf(window), part);
    return result == kDlgIdOk ? 1 : 0;
}

intptr_t dlgShowRasterExport(CBaseWnd& window, ZvRasterParams& params)
{
    // The form gets both the drawing's extents and the visible part, from which the chosen region
    // is taken.
    DlgRasterForm form(params, window.View().extents, window.View().visible);
    bool muted = false;
    // Kept apart from fill so that typing a resolution updates the size without rewriting the box
    // being typed in.
    const auto showSize = [&](HWND dialog) {
        const Muted quiet(muted);
        dlgSetItemText(dialog, kDlgBmpSizeId, form.SizeText());
        Enable(dialog, kDlgBmpPickId, form.PickEnabled());
    };
    const auto fill = [&](HWND dialog) {
        const Muted quiet(muted);
        dlgSetItemText(dialog, kDlgBmpFileId, form.FileName());
        dlgSetItemText(dialog, kDlgBmpResId, form.ResolutionText());
        // The region number is added to the first id: 0 checks the extents button. The three ids
        // must therefore follow one another in region order, which the click handler relies on
        // too.
        CheckRadioButton(dialog, kDlgBmpExtentsId, kDlgBmpWindowId, kDlgBmpExtentsId + params.region);
        showSize(dialog);
    };
    // OK and Pick take the boxes and end only with a resolution above 0.
    const auto readAll = [&](HWND dialog) {
        form.ReadFileName(dlgItemText(dialog, kDlgBmpFileId));
        form.ReadResolution(dlgItemText(dialog, kDlgBmpResId));
        if (form.CanEnd())
            return true;
        // The dialog stays open and the resolution box is named as the reason.
        dlgNameRefusedField(dialog, kDlgBmpResId, kDlgRasterResLabelKey);
        return false;
    };
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        dlgSetItemText(dialog, kDlgBmpBrowseId, u"<");
        SendDlgItemMessageW(dialog, kDlgBmpFileId, EM_LIMITTEXT, kDlgRasterFileChars, 0);
        SendDlgItemMessageW(dialog, kDlgBmpResId, EM_LIMITTEXT, kDlgRasterResolutionChars, 0);
        fill(dialog);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (muted)
            return true;
        switch (id) {
        case kDlgBmpFileId:
            if (code == EN_CHANGE)
                form.ReadFileName(dlgItemText(dialog, kDlgBmpFileId));
            return code == EN_CHANGE;
        case kDlgBmpResId:
            if (code != EN_CHANGE)
                return false;
            form.ReadResolution(dlgItemText(dialog, kDlgBmpResId));
            showSize(dialog);
            return true;
        case kDlgBmpExtentsId:
        case kDlgBmpDisplayId:
        case kDlgBmpWindowId:
            if (code != BN_CLICKED)
                return false;
            // Turns the id back into the region number. The form must have it before fill runs,
            // because fill checks the button for the stored region.
            form.RegionChosen(id - kDlgBmpExtentsId);
            fill(dialog);
            return true;
        case kDlgBmpBrowseId: {
            std::u16string name = form.FileName();
            if (dlgChooseImageFile(dialog, name, u"png")) {
                form.SetFileName(name);
                const Muted quiet(muted);
                // The box shows the name as the form holds it after SetFileName.
                dlgSetItemText(dialog, kDlgBmpFileId, form.FileName());
            }
            return true;
        }
        case kDlgBmpPickId:
            // Picking is subject to the same test as OK; with a refused resolution the dialog
            // stays open.
            if (readAll(dialog))
                EndDialog(dialog, kDlgRasterPick);
            return true;
        default:
            return false;
        }
    };
    part.read = readAll;
    const intptr_t result = dlgShowFrame(kDlgRasterLayout, dlgOwnerOf(window), part);
    // Everything but OK and pick, a failed start included, comes back as cancel.
    return result == kDlgIdOk ? kDlgRasterOk : result == kDlgRasterPick ? kDlgRasterPick : kDlgRasterCancel;
}

// Lets the user choose where to save an image, starting from name. True means that name holds the
// choice; on false it is unchanged.
bool dlgChooseImageFile(HWND dialog, std::u16string& name, std::u16string_view libraryExt)
{
    std::u16string folder = yqFileDir(name, true);
    // A name without a folder starts in the default folder.
    if (folder.empty())
        folder = wndState().util.defaultFolder;
    const bool library = yqImageLibraryLoaded();
    std::u16string chosen = yqFileName(name, true);
    // Without the image library both the filter and the extension fall back: a caller asking for
    // png gets bmp.
    if (!yqSaveFileDialog(yqImageSaveFilter(!library), folder, reinterpret_cast<YqWindowRef>(dialog),
                          library ? libraryExt : u"bmp", chosen, nullptr))
        return false;
    name = chosen;
    return true;
}
