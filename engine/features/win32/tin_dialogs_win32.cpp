// The terrain dialogs' windows on the engine's dialog frame: TIN Point beside the click, its
// fields dialog opened from it and applied at once, and TIN Props on its working copy.
#include "engine/features/tin_dialogs.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqprintf.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/features/tin_dialog_layouts.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kNumberDecimals = 5;

// What the first chars characters of a box begin with, 0 when they begin with no number.
double ReadBox(HWND dialog, int id, size_t chars)
{
    double value = 0.0;
    dlgReadNumber(dlgItemText(dialog, id), chars, value);
    return value;
}

// A limit of 0 sets none, as for labels and the file name. The limit holds back typing only and
// does not shorten a text set here, so the readers cut to the same length themselves. The copy
// gives the text the ending zero that a view may lack.
void SetText(HWND dialog, int id, std::u16string_view text, size_t limit)
{
    const std::u16string kept(text);
    SetDlgItemTextW(dialog, id, yqW(kept.c_str()));
    if (limit > 0)
        SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, limit, 0);
}

// Shared by the button in TIN Point and by the dialog opened on its own. The parts work on the
// record by reference, so it must outlive the call, and any answer but OK becomes 0.
intptr_t ShowFields(HWND owner, TinPointFieldsRecord& record)
{
    DlgWindowPart part;
    part.place = [&](HWND, int, int) { return std::optional<POINT>(POINT{record.at.x, record.at.y}); };
    part.fill = [&](HWND dialog) {
        dlgSetIcons(dialog);
        for (size_t i = 0; i < kTinAttrLines; ++i)
            SetText(dialog, kTinDlgLineFirst + static_cast<int>(i), record.lines[i], kTinFieldChars);
        SetText(dialog, kTinDlgFolder, record.folder, kTinFolderChars);
        SetText(dialog, kTinDlgImage, record.imageFile, kTinFieldChars);
    };
    part.read = [&](HWND dialog) {
        // Cuts each line to the length allowed in its box, as a text that was already longer when
        // shown comes back whole. A shorter one is taken as it is.
        for (size_t i = 0; i < kTinAttrLines; ++i)
            record.lines[i] = dlgItemText(dialog, kTinDlgLineFirst + static_cast<int>(i)).substr(0, kTinFieldChars);
        record.folder = dlgItemText(dialog, kTinDlgFolder).substr(0, kTinFolderChars);
        record.imageFile = dlgItemText(dialog, kTinDlgImage).substr(0, kTinFieldChars);
        return true;
    };
    return dlgShowFrame(kTinPointFieldsLayout, owner, part) == kDlgIdOk ? kIdOk : 0;
}

} // namespace

intptr_t tinShowPointDialog(CBaseWnd& owner, TinPointRecord& record)
{
    DlgWindowPart part;
    part.place = [&](HWND, int width, int height) {
        const YqPixelPoint at = tinPointPlacement(record.click, width, height, record.parent);
        // Kept because the fields dialog opens at this same place when its button is pressed.
        record.placed = at;
        return std::optional<POINT>(POINT{at.x, at.y});
    };
    part.fill = [&](HWND dialog) {
        dlgSetIcons(dialog);
        SetText(dialog, kTinDlgX, dlgNumberText(record.x, kNumberDecimals), kTinCoordChars);
        SetText(dialog, kTinDlgY, dlgNumberText(record.y, kNumberDecimals), kTinCoordChars);
        SetText(dialog, kTinDlgZ, dlgNumberText(record.z, kNumberDecimals), kTinCoordChars);
    };
    // Nothing is refused: a box that begins with no number is stored as 0.
    part.read = [&](HWND dialog) {
        record.x = ReadBox(dialog, kTinDlgX, kTinCoordChars);
        record.y = ReadBox(dialog, kTinDlgY, kTinCoordChars);
        record.z = ReadBox(dialog, kTinDlgZ, kTinCoordChars);
        return true;
    };
    // True means the command is dealt with; false leaves other ids, such as OK and Cancel, to the
    // frame.
    part.command = [&](HWND dialog, int id, int) {
        if (id != kTinDlgFields)
            return false;
        // The fields of the point as it is now; their OK applies at once.
        CTinModel& model = tinModel();
        // The record holds a handle, not a pointer, so the point is looked up at each press and
        // must still belong to the model. If it is gone, the press does nothing.
        CTinPoint* point = apiHandleGet<CTinPoint>(record.point);
        if (!point || !model.OwnsPoint(point))
            return true;
        TinPointFieldsRecord shown = tinPointFieldsShown(model, *point);
        shown.at = record.placed;
        // Copied after the place is set, so both records carry it. The first stays as it was shown
        // and only the second is edited; applying takes both, so the two can be compared.
        TinPointFieldsRecord edited = shown;
        // An answer supplied from elsewhere stands in for the window; only without one is the
        // dialog really shown.
        const auto answer = yqDialogAnswer(kTinPointFieldsDialog, &edited, 0);
        const intptr_t result = answer ? *answer : ShowFields(dialog, edited);
        // Messages run while the fields are open and the point may be deleted meanwhile, so the
        // earlier pointer is not used again: the handle is looked up and the ownership checked
        // anew.
        point = apiHandleGet<CTinPoint>(record.point);
        if (result == kIdOk && point && model.OwnsPoint(point))
            tinPointFieldsApply(shown, edited, model, *point);
        return true;
    };
    return dlgShowFrame(kTinPointLayout, dlgOwnerOf(owner), part) == kDlgIdOk ? kIdOk : 0;
}

intptr_t tinShowPointFieldsDialog(CBaseWnd& owner, TinPointFieldsRecord& record)
{
    return ShowFields(dlgOwnerOf(owner), record);
}

intptr_t tinShowPropsDialog(CBaseWnd& owner, TinPropsRecord& record)
{
    // An index below kTinViewCount is a view flag, and any other stands for the step option, so
    // one table of checks serves both. It returns a reference because a click changes the flag
    // through it.
    const auto flag = [&](size_t view) -> bool& { return view < kTinViewCount ? record.view[view] : record.stepOption; };
    // Maps a swatch's id to its colour in the record and gives null for any other id. Painting and
    // choosing both go through it, so a new swatch needs a case here.
    const auto colourOf = [&](int id) -> uint32_t* {
        switch (id) {
        case 122:
            return &record.pointColour;
        case 125:
            return &record.colours[kTinColTriangle];
        case 128:
            return &record.colours[kTinColTriNumber];
        case 131:
            return &record.colours[kTinColVector];
        case 134:
            return &record.colours[kTinColIsoline];
        case 137:
            return &record.colours[kTinColIsoBold];
        default:
            return nullptr;
        }
    };
    // Only enables or disables the boxes that hang on this one. Their checks and flags stay as
    // they are and are still there when it is switched on again.
    const auto enableDependents = [](HWND dialog, int id, bool on) {
        for (const int32_t d : tinPropsDependents(id))
            EnableWindow(GetDlgItem(dialog, d), on ? TRUE : FALSE);
    };
    DlgWindowPart part;
    part.fill = [&](HWND dialog) {
        dlgSetIcons(dialog);
        for (const TinPropsCheck& c : tinPropsChecks())
            CheckDlgButton(dialog, c.id, flag(c.view) ? BST_CHECKED : BST_UNCHECKED);
        // Brings the dependent boxes into the state that later clicks keep up; without this they
        // would all start enabled or not as the layout has them.
        enableDependents(dialog, kTinDlgViewPoints, record.view[kTinViewPoints]);
        enableDependents(dialog, kTinDlgViewTriangles, record.view[kTinViewTriangles]);
        enableDependents(dialog, kTinDlgViewBoundary, record.view[kTinViewBoundary]);
        SetText(dialog, kTinDlgFileName, record.fileName, 0);
        SendDlgItemMessageW(dialog, kTinDlgFileName, EM_SETREADONLY, TRUE, 0);
        SetText(dialog, kTinDlgIsoBase, yqFormatPrintf(u"%.3f", {record.isoBase}), kTinCoordChars);
        SetText(dialog, kTinDlgIsoStep, yqFormatPrintf(u"%.3f", {record.isoStep}), kTinCoordChars);
        SetText(dialog, kTinDlgIsoBold, yqFormatPrintf(u"%d", {record.isoBold}), kTinBoldChars);
        // The first three values are the upper corner and the last three the lower, so the third
        // label is the size. With 40, 30, 10 and 0, 0, 2 it shows "40.00  30.00  8.00".
        const auto& e = record.extents;
        SetText(dialog, kTinDlgValueLabels[0], yqFormatPrintf(u"%.2f  %.2f  %.2f", {e[0], e[1], e[2]}), 0);
        SetText(dialog, kTinDlgValueLabels[1], yqFormatPrintf(u"%.2f  %.2f  %.2f", {e[3], e[4], e[5]}), 0);
        SetText(dialog, kTinDlgValueLabels[2],
                yqFormatPrintf(u"%.2f  %.2f  %.2f", {e[0] - e[3], e[1] - e[4], e[2] - e[5]}), 0);
        SetText(dialog, kTinDlgValueLabels[3], yqFormatPrintf(u"%d", {record.points}), 0);
        SetText(dialog, kTinDlgValueLabels[4], yqFormatPrintf(u"%d", {record.triangles}), 0);
        SetText(dialog, kTinDlgValueLabels[5], yqFormatPrintf(u"%d", {record.boundary}), 0);
    };
    part.command = [&](HWND dialog, int id, int code) {
        for (const TinPropsCheck& c : tinPropsChecks())
            if (c.id == id) {
                // Other notices from a check box are taken as dealt with but must not flip its
                // flag.
                if (code != BN_CLICKED)
                    return true;
                // The flag is flipped, not read from the box. The two agree because fill sets the
                // box from the flag and each click changes both once; checking a box from code
                // without the notice would part them.
                bool& f = flag(c.view);
                f = !f;
                enableDependents(dialog, id, f);
                return true;
            }
        // Each colour button has the id just after its swatch: button 126 looks up 125, the
        // triangle colour. Any other id finds no colour and falls through to the frame.
        if (uint32_t* colour = colourOf(id - 1)) {
            // The chooser works on a copy, so leaving it without a choice keeps the old colour.
            uint32_t chosen = *colour;
            if (yqChooseColor(nullptr, reinterpret_cast<YqWindowRef>(dialog), chosen)) {
                *colour = chosen;
                // The swatch takes its colour from the record only when painted, so it has to be
                // redrawn after the change.
                InvalidateRect(GetDlgItem(dialog, id - 1), nullptr, TRUE);
            }
            return true;
        }
        return false;
    };
    part.swatch = [&](int id) -> std::optional<uint32_t> {
        const uint32_t* colour = colourOf(id);
        return colour ? std::optional<uint32_t>(*colour) : std::nullopt;
    };
    // Only the numbers are read here, as flags and colours were already changed in the record at
    // each click. A caller that gets 0 must therefore not take the record over.
    part.read = [&](HWND dialog) {
        record.isoBase = ReadBox(dialog, kTinDlgIsoBase, kTinCoordChars);
        record.isoStep = ReadBox(dialog, kTinDlgIsoStep, kTinCoordChars);
        const double bold = ReadBox(dialog, kTinDlgIsoBold, kTinBoldChars);
        // Converting a double too large for an int is undefined, so the size is checked first; a
        // value of 1000 or more either way, or not a number, gives 0. Otherwise the fraction is
        // dropped: 11.9 becomes 11.
        record.isoBold = std::fabs(bold) < 1000.0 ? static_cast<int32_t>(bold) : 0;
        return true;
    };
    return dlgShowFrame(kTinPropsLayout, dlgOwnerOf(owner), part) == kDlgIdOk ? kIdOk : 0;
}
